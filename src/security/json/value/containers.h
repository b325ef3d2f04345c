// Objects, their members, and arrays.
#pragma once

#include <memory>
#include <vector>

#include "security/json/value/strings.h"

namespace tazmir {

class TStream;

// A node with children.
class TJSONComposite : public TCRJSONValue {
 public:
  // Where the deserializer read it; zero for binaries, code and nodes built by hand. The stream
  // is the caller's, and null when the input was a text.
  TStream* SourceStream = nullptr;
  int64_t StartPosition = 0;
  int64_t EndPosition = 0;

 protected:
  explicit TJSONComposite(TCRJSONTag tag) : TCRJSONValue(tag) {}
};

class TCRJSONPair final : public TJSONComposite {
 public:
  explicit TCRJSONPair(std::string_view name = {}, JSONValuePtr value = nullptr,
                       TJSONStringType name_type = TJSONStringType::jsAnsiString);

  // Never null.
  [[nodiscard]] TCRJSONString* Name() { return given_name_ ? given_name_.get() : &own_name_; }
  [[nodiscard]] const TCRJSONString* Name() const {
    return given_name_ ? given_name_.get() : &own_name_;
  }
  [[nodiscard]] std::string NameText() const { return Name()->GetValue(); }
  // Null raises JSONException.
  void SetName(std::unique_ptr<TCRJSONString> name);

  // Null until set.
  [[nodiscard]] TCRJSONValue* Value() const { return value_.get(); }
  void SetValue(JSONValuePtr value) { value_ = Adopt(std::move(value)); }

  [[nodiscard]] size_t ChildCount() const override { return 1; }
  [[nodiscard]] TCRJSONValue* Child(size_t) const override { return Value(); }

 private:
  [[nodiscard]] JSONValuePtr NewOfSameClass() const override;
  void AssignOwnValue(const TCRJSONValue& source) override;
  [[nodiscard]] bool HasSameOwnValue(const TCRJSONValue& other) const override;
  [[nodiscard]] std::string ChildStep(size_t) const override { return NameText(); }
  void PutChild(size_t, JSONValuePtr child) override { SetValue(std::move(child)); }

  // The usual name lies in the pair, which saves a third of a parser's allocations.
  TCRJSONAnsiString own_name_;
  std::unique_ptr<TCRJSONString> given_name_;
  JSONValuePtr value_;
};

using TCRJSONPairs = std::vector<std::unique_ptr<TCRJSONPair>>;
using TCRJSONElements = std::vector<JSONValuePtr>;

// Keeps its members in the order they came in. Names may repeat.
class TCRJSONObject final : public TJSONNode<TCRJSONObject, TJSONComposite> {
 public:
  TCRJSONObject() : TJSONNode(TCRJSONTag::jtObject) {}

  [[nodiscard]] const TCRJSONPairs& Pairs() const { return pairs_; }

  // Null raises JSONException.
  void AddPair(std::unique_ptr<TCRJSONPair> pair);
  void AddPair(std::string_view name, JSONValuePtr value);

  // The first member of that name in any letter case, or null.
  [[nodiscard]] TCRJSONPair* FindPair(std::string_view name) const;

  // Destroys the pair if it is a member.
  void RemovePair(const TCRJSONPair* pair);

  [[nodiscard]] size_t ChildCount() const override { return pairs_.size(); }
  [[nodiscard]] TCRJSONValue* Child(size_t index) const override { return pairs_[index].get(); }

 private:
  void PutChild(size_t index, JSONValuePtr child) override;
  [[nodiscard]] const TCRJSONValue* Counterpart(size_t index,
                                                const TCRJSONValue& source) const override;

  TCRJSONPairs pairs_;
};

class TCRJSONArray final : public TJSONNode<TCRJSONArray, TJSONComposite> {
 public:
  TCRJSONArray() : TJSONNode(TCRJSONTag::jtArray) {}

  [[nodiscard]] const TCRJSONElements& Elements() const { return elements_; }

  // Null raises JSONException.
  void AddElement(JSONValuePtr element);

  // Destroys the node if it is an element.
  void RemoveElement(const TCRJSONValue* element);

  [[nodiscard]] size_t ChildCount() const override { return elements_.size(); }
  [[nodiscard]] TCRJSONValue* Child(size_t index) const override { return elements_[index].get(); }

 private:
  void PutChild(size_t, JSONValuePtr child) override { AddElement(std::move(child)); }

  TCRJSONElements elements_;
};

}  // namespace tazmir
