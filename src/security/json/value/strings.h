// The nodes that hold a text: strings, and numbers in the characters they were written with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "security/json/value/value.h"

namespace tazmir {

// Whether a string node stores UTF-8 or UTF-16.
enum class TJSONStringType : uint8_t { jsAnsiString, jsWideString };

// Gives and takes its text in either form. A setter makes Size the stored bytes with a terminator.
class TCRJSONString : public TCRJSONValue {
 public:
  [[nodiscard]] static std::unique_ptr<TCRJSONString> Create(TJSONStringType type,
                                                             std::string_view text = {});

  [[nodiscard]] virtual TJSONStringType StringType() const = 0;

  [[nodiscard]] virtual std::string GetAsAnsiString() const = 0;
  [[nodiscard]] virtual std::u16string GetAsWideString() const = 0;
  virtual void SetAsAnsiString(std::string_view text) = 0;
  virtual void SetAsWideString(std::u16string_view text) = 0;

  [[nodiscard]] std::string GetValue() const { return GetAsAnsiString(); }
  void SetValue(std::string_view text) { SetAsAnsiString(text); }
  [[nodiscard]] std::string GetAsString() const override { return GetAsAnsiString(); }

  // Makes room for that many stored units, to be filled through GetValuePtr.
  virtual void SetLength(size_t length) = 0;

 protected:
  explicit TCRJSONString(TCRJSONTag tag) : TCRJSONValue(tag) {}

  void AssignOwnValue(const TCRJSONValue& source) override;

 private:
  [[nodiscard]] bool HasSameOwnValue(const TCRJSONValue& other) const override;
};

class TCRJSONAnsiString : public TJSONNode<TCRJSONAnsiString, TCRJSONString> {
 public:
  explicit TCRJSONAnsiString(std::string_view text = {})
      : TCRJSONAnsiString(TCRJSONTag::jtString, text) {}

  // The text as stored, without a copy.
  [[nodiscard]] const std::string& Text() const { return text_; }

  [[nodiscard]] TJSONStringType StringType() const final { return TJSONStringType::jsAnsiString; }
  [[nodiscard]] std::string GetAsAnsiString() const final { return text_; }
  [[nodiscard]] std::u16string GetAsWideString() const final;
  void SetAsAnsiString(std::string_view text) final;
  void SetAsWideString(std::u16string_view text) final;
  void SetLength(size_t length) final;
  [[nodiscard]] void* GetValuePtr() final { return text_.empty() ? nullptr : text_.data(); }

 protected:
  TCRJSONAnsiString(TCRJSONTag tag, std::string_view text);

 private:
  std::string text_;
};

class TCRJSONWideString final : public TJSONNode<TCRJSONWideString, TCRJSONString> {
 public:
  explicit TCRJSONWideString(std::string_view text = {});

  [[nodiscard]] std::string_view ClassName() const override { return "TCRJSONWideString"; }
  [[nodiscard]] TJSONStringType StringType() const override {
    return TJSONStringType::jsWideString;
  }
  [[nodiscard]] std::string GetAsAnsiString() const override;
  [[nodiscard]] std::u16string GetAsWideString() const override { return text_; }
  void SetAsAnsiString(std::string_view text) override;
  void SetAsWideString(std::u16string_view text) override;
  void SetLength(size_t length) override;
  [[nodiscard]] void* GetValuePtr() override { return text_.empty() ? nullptr : text_.data(); }

 private:
  std::u16string text_;
};

class TCRJSONNumber final : public TJSONNode<TCRJSONNumber, TCRJSONAnsiString> {
 public:
  explicit TCRJSONNumber(std::string_view text = "0", TCRJSONTag kind = TCRJSONTag::jtInt32)
      : TJSONNode(TCRJSONTag::jtNumber, text), Kind(kind) {}

  // What it is in BSON: jtInt32, jtInt64 or jtDouble. A jtInt32 widens when its value needs it.
  TCRJSONTag Kind;

 private:
  void AssignOwnValue(const TCRJSONValue& source) override;
};

class TCRJSONDecimal128 final : public TJSONNode<TCRJSONDecimal128, TCRJSONAnsiString> {
 public:
  explicit TCRJSONDecimal128(std::string_view text = "0")
      : TJSONNode(TCRJSONTag::jtDecimal128, text) {}
};

}  // namespace tazmir
