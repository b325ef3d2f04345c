// The BSON values that consist of one or two typed parts. A part is null until it is set.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "security/json/value/containers.h"
#include "security/json/value/scalars.h"

namespace tazmir {

class TJSONCompound : public TJSONComposite {
 public:
  [[nodiscard]] size_t ChildCount() const override { return steps_.size(); }
  [[nodiscard]] TCRJSONValue* Child(size_t index) const override { return parts_[index].get(); }

 protected:
  // `steps` names the parts in paths, and must be a constant.
  TJSONCompound(TCRJSONTag tag, std::span<const char* const> steps)
      : TJSONComposite(tag), steps_(steps) {}

  template <class Node>
  [[nodiscard]] Node* Part(size_t index) const {
    return static_cast<Node*>(parts_[index].get());
  }
  void PutChild(size_t index, JSONValuePtr part) final { parts_[index] = Adopt(std::move(part)); }

 private:
  [[nodiscard]] std::string ChildStep(size_t index) const override { return steps_[index]; }

  std::span<const char* const> steps_;
  std::array<JSONValuePtr, 2> parts_;
};

class TCRJSONJavaCode : public TJSONNode<TCRJSONJavaCode, TJSONCompound> {
 public:
  TCRJSONJavaCode() : TJSONNode(TCRJSONTag::jtJavaCode, kSteps) {}

  [[nodiscard]] TCRJSONString* Code() const { return Part<TCRJSONString>(0); }
  void SetCode(std::unique_ptr<TCRJSONString> code) { PutChild(0, std::move(code)); }

 protected:
  using TJSONNode::TJSONNode;

 private:
  static constexpr std::array kSteps = {"code"};
};

class TCRJSONJavaScopeCode final : public TJSONNode<TCRJSONJavaScopeCode, TCRJSONJavaCode> {
 public:
  TCRJSONJavaScopeCode() : TJSONNode(TCRJSONTag::jtJavaScopeCode, kSteps) {}

  [[nodiscard]] TCRJSONObject* Scope() const { return Part<TCRJSONObject>(1); }
  void SetScope(std::unique_ptr<TCRJSONObject> scope) { PutChild(1, std::move(scope)); }

 private:
  static constexpr std::array kSteps = {"code", "scope"};
};

class TCRJSONRegex final : public TJSONNode<TCRJSONRegex, TJSONCompound> {
 public:
  TCRJSONRegex() : TJSONNode(TCRJSONTag::jtRegex, kSteps) {}

  [[nodiscard]] TCRJSONString* Pattern() const { return Part<TCRJSONString>(0); }
  [[nodiscard]] TCRJSONString* Options() const { return Part<TCRJSONString>(1); }
  void SetPattern(std::unique_ptr<TCRJSONString> pattern) { PutChild(0, std::move(pattern)); }
  void SetOptions(std::unique_ptr<TCRJSONString> options) { PutChild(1, std::move(options)); }

 private:
  static constexpr std::array kSteps = {"regex", "options"};
};

// T is the seconds and I the increment. BSON means both as unsigned.
class TCRJSONTimestamp final : public TJSONNode<TCRJSONTimestamp, TJSONCompound> {
 public:
  TCRJSONTimestamp() : TJSONNode(TCRJSONTag::jtTimestamp, kSteps) {}

  [[nodiscard]] TCRJSONInt32* T() const { return Part<TCRJSONInt32>(0); }
  [[nodiscard]] TCRJSONInt32* I() const { return Part<TCRJSONInt32>(1); }
  void SetT(std::unique_ptr<TCRJSONInt32> t) { PutChild(0, std::move(t)); }
  void SetI(std::unique_ptr<TCRJSONInt32> i) { PutChild(1, std::move(i)); }

 private:
  static constexpr std::array kSteps = {"t", "i"};
};

class TCRJSONBinary final : public TJSONNode<TCRJSONBinary, TJSONCompound> {
 public:
  TCRJSONBinary() : TJSONNode(TCRJSONTag::jtBinary, kSteps) {}

  [[nodiscard]] TCRJSONInt32* Subtype() const { return Part<TCRJSONInt32>(0); }
  [[nodiscard]] TCRJSONBytes* Data() const { return Part<TCRJSONBytes>(1); }
  void SetSubtype(std::unique_ptr<TCRJSONInt32> subtype) { PutChild(0, std::move(subtype)); }
  void SetData(std::unique_ptr<TCRJSONBytes> data) { PutChild(1, std::move(data)); }

 private:
  static constexpr std::array kSteps = {"type", "binary"};
};

class TCRJSONDBPointer final : public TJSONNode<TCRJSONDBPointer, TJSONCompound> {
 public:
  TCRJSONDBPointer() : TJSONNode(TCRJSONTag::jtDBPointer, kSteps) {}

  [[nodiscard]] TCRJSONString* GetRef() const { return Part<TCRJSONString>(0); }
  [[nodiscard]] TCRJSONObjectId* GetId() const { return Part<TCRJSONObjectId>(1); }
  void SetRef(std::unique_ptr<TCRJSONString> ref) { PutChild(0, std::move(ref)); }
  void SetId(std::unique_ptr<TCRJSONObjectId> id) { PutChild(1, std::move(id)); }

 private:
  static constexpr std::array kSteps = {"ref", "id"};
};

}  // namespace tazmir
