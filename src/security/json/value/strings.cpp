#include "security/json/value/strings.h"

#include "runtime/utf.h"

namespace tazmir {
namespace {

template <class Char>
int32_t SizeWithTerminator(const std::basic_string<Char>& text) {
  return static_cast<int32_t>((text.size() + 1) * sizeof(Char));
}

}  // namespace

std::unique_ptr<TCRJSONString> TCRJSONString::Create(TJSONStringType type, std::string_view text) {
  if (type == TJSONStringType::jsWideString) return std::make_unique<TCRJSONWideString>(text);
  return std::make_unique<TCRJSONAnsiString>(text);
}

void TCRJSONString::AssignOwnValue(const TCRJSONValue& source) {
  SetValue(static_cast<const TCRJSONString&>(source).GetValue());
}

bool TCRJSONString::HasSameOwnValue(const TCRJSONValue& other) const {
  return GetValue() == static_cast<const TCRJSONString&>(other).GetValue();
}

TCRJSONAnsiString::TCRJSONAnsiString(TCRJSONTag tag, std::string_view text)
    : TJSONNode(tag), text_(text) {
  TCRJSONValue::SetSize(SizeWithTerminator(text_));
}

std::u16string TCRJSONAnsiString::GetAsWideString() const { return ToUtf16(text_); }

void TCRJSONAnsiString::SetAsAnsiString(std::string_view text) {
  text_ = text;
  SetSize(SizeWithTerminator(text_));
}

void TCRJSONAnsiString::SetAsWideString(std::u16string_view text) { SetAsAnsiString(ToUtf8(text)); }

void TCRJSONAnsiString::SetLength(size_t length) {
  text_.resize(length);
  SetSize(static_cast<int32_t>(length));
}

TCRJSONWideString::TCRJSONWideString(std::string_view text) : TJSONNode(TCRJSONTag::jtString) {
  SetAsAnsiString(text);
}

std::string TCRJSONWideString::GetAsAnsiString() const { return ToUtf8(text_); }

void TCRJSONWideString::SetAsAnsiString(std::string_view text) { SetAsWideString(ToUtf16(text)); }

void TCRJSONWideString::SetAsWideString(std::u16string_view text) {
  text_ = text;
  SetSize(SizeWithTerminator(text_));
}

void TCRJSONWideString::SetLength(size_t length) {
  text_.resize(length);
  SetSize(static_cast<int32_t>(length));
}

void TCRJSONNumber::AssignOwnValue(const TCRJSONValue& source) {
  TCRJSONString::AssignOwnValue(source);
  Kind = static_cast<const TCRJSONNumber&>(source).Kind;
}

}  // namespace tazmir
