#include "security/json/text/text_reader.h"

#include <algorithm>

#include "runtime/date_text.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "security/base/base64.h"
#include "security/json/text/strings.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;
using Kind = TJSONLexeme::Kind;

// Removes the leading digits, and tells whether there were any.
bool TakeDigits(std::string_view& text) {
  const auto count =
      std::ranges::find_if_not(text, [](char c) { return IsDigit(c); }) - text.begin();
  text.remove_prefix(count);
  return count > 0;
}

// jtInt32 or jtDouble; raises when the text is no number.
TCRJSONTag KindOfNumber(std::string_view text) {
  if (text == "+Inf" || text == "-Inf") return jtDouble;
  TakeSign(text);
  CheckJSON(TakeDigits(text), jtNumber);
  if (text.empty()) return jtInt32;
  if (text.starts_with('.')) {
    text.remove_prefix(1);
    CheckJSON(TakeDigits(text), jtNumber);
  }
  if (text.starts_with('e') || text.starts_with('E')) {
    text.remove_prefix(1);
    TakeSign(text);
    CheckJSON(TakeDigits(text), jtNumber);
  }
  CheckJSON(text.empty(), jtNumber);
  return jtDouble;
}

// Takes a sign and digits only, where TryStrToInt would also take blanks and other radixes.
template <class T>
T ParseDecimal(std::string_view text, TCRJSONTag form) {
  std::string_view rest = text;
  TakeSign(rest);
  const std::optional<T> value = TryStrToInt<T>(text);
  if (!value || !TakeDigits(rest) || !rest.empty()) RaiseInvalidJSON(form);
  return *value;
}

}  // namespace

void TJSONTextReader::BeginRead() {
  start_ = Restart();
  parser_ = TJSONParser(AsText(LoadAll(input_)));
}

void TJSONTextReader::EndRead() {
  parser_ = TJSONParser();
  input_ = TBytes();
}

TCRJSONTag TJSONTextReader::ReadTag() {
  tag_position_ = GetPosition();
  current_tag_ = ScanTag();
  return current_tag_;
}

TCRJSONTag TJSONTextReader::ScanTag() {
  const TJSONLexeme& lexeme = parser_.GetNext();
  switch (lexeme.kind) {
    case Kind::kSymbol:
      return ScanSymbolTag(lexeme.text[0]);
    case Kind::kString:
      Back();
      return jtString;
    case Kind::kNumber:
      Back();
      return jtNumber;
    case Kind::kIdentifier:
      if (SameText(lexeme.text, "null")) return jtNull;
      Back();
      return SameText(lexeme.text, "true") || SameText(lexeme.text, "false") ? jtBoolean : jtString;
    default:
      return jtNone;
  }
}

TCRJSONTag TJSONTextReader::ScanSymbolTag(char symbol) {
  switch (symbol) {
    case '{':
      if (const auto form = TagOfExtendedKey(JSONUnquoteString(parser_.GetNext().text)))
        return *form;
      Back();
      return jtObject;
    case '}':
      return jtObjectEnd;
    case '[':
      return jtArray;
    case ']':
      return jtArrayEnd;
    case ',':
      return jtComma;
    case ':':
      return jtColon;
    case '+':
    case '-':
      Back();
      return jtNumber;
    default:
      return jtNone;
  }
}

void TJSONTextReader::SkipValue() {
  const bool is_open = current_tag_ == jtObject || current_tag_ == jtArray ||
                       !InfoOf(current_tag_).ExtendedKey.empty();
  int64_t depth = is_open ? 1 : 0;
  for (;;) {
    const TJSONLexeme& lexeme = parser_.GetNext();
    if (lexeme.kind == Kind::kEnd) return;
    if (lexeme.Is('{') || lexeme.Is('[')) {
      ++depth;
    } else if (lexeme.Is('}') || lexeme.Is(']')) {
      current_tag_ = lexeme.Is('}') ? jtObjectEnd : jtArrayEnd;
      if (depth == 0) return Back();
      if (--depth == 0) return;
    } else if (lexeme.Is(',')) {
      current_tag_ = jtComma;
      if (depth == 0) return Back();
    }
  }
}

std::string_view TJSONTextReader::ContentOf(const TJSONLexeme& lexeme) {
  const std::string_view content = JSONUnquoteString(lexeme.text);
  if (content.find('\\') == std::string_view::npos) return content;
  unescaped_ = UnescapeString(content);
  return unescaped_;
}

bool TJSONTextReader::TryReadSymbol(char symbol) {
  if (parser_.GetNext().Is(symbol)) return true;
  Back();
  return false;
}

void TJSONTextReader::ExpectSymbol(char symbol, TCRJSONTag form) {
  CheckJSON(parser_.GetNext().Is(symbol), form);
}

std::string_view TJSONTextReader::ExpectString(TCRJSONTag form) {
  const TJSONLexeme& lexeme = parser_.GetNext();
  CheckJSON(lexeme.kind == Kind::kString, form);
  return ContentOf(lexeme);
}

void TJSONTextReader::ExpectKey(std::string_view key, TCRJSONTag form) {
  CheckJSON(SameText(ExpectString(form), key) && ReadNameSeparator(), form);
}

std::string_view TJSONTextReader::ReadAnsiString(TJSONStringRole) {
  return ContentOf(parser_.GetNext());
}

TCustomJSONReader::Number TJSONTextReader::ReadNumber() {
  const std::string_view text = parser_.GetNextRun();
  return {text, KindOfNumber(text)};
}

bool TJSONTextReader::ReadBoolean() {
  const std::string_view text = parser_.GetNext().text;
  if (SameText(text, "true")) return true;
  CheckJSON(SameText(text, "false"), jtBoolean);
  return false;
}

int32_t TJSONTextReader::ReadInt32() { RaiseFunctionNotOverridden("TJSONTextReader.ReadInt32"); }

double TJSONTextReader::ReadDouble() { RaiseFunctionNotOverridden("TJSONTextReader.ReadDouble"); }

int64_t TJSONTextReader::ReadInt64() {
  const auto value = ParseDecimal<int64_t>(ExpectString(jtInt64), jtInt64);
  ExpectSymbol('}', jtInt64);
  return value;
}

std::string TJSONTextReader::ReadDecimal128() {
  std::string text = ReadString();
  ExpectSymbol('}', jtDecimal128);
  return text;
}

TUnixTimeMs TJSONTextReader::ReadDateTime() {
  const std::string_view text = ExpectString(jtDateTime);
  // The parser would take what a date lacks from today's.
  const bool has_whole_date = std::ranges::count(text, '-') == 2;
  const std::optional<TDateTime> value = TryStrToDateTime(text);
  const std::optional<TTimeStamp> stamp = value ? TryToTimeStamp(*value) : std::nullopt;
  if (!has_whole_date || !stamp) RaiseInvalidJSON(jtDateTime);
  ExpectSymbol('}', jtDateTime);
  return ToUnixTimeMs(*stamp);
}

TJSONOid TJSONTextReader::ReadObjectId() {
  const TJSONOid id = ParseObjectIdText(ExpectString(jtObjectId));
  ExpectSymbol('}', jtObjectId);
  return id;
}

TCustomJSONReader::Binary TJSONTextReader::ReadBinary() {
  TBytes data = TBase64::DecodeBytes(ExpectString(jtBinary));
  CheckJSON(ReadValueSeparator(), jtBinary);
  ExpectKey("$type", jtBinary);
  const auto subtype = ParseDecimal<int32_t>(ExpectString(jtBinary), jtBinary);
  ExpectSymbol('}', jtBinary);
  return {std::move(data), subtype};
}

void TJSONTextReader::ReadUndefined() {
  CheckJSON(SameText(parser_.GetNext().text, "true"), jtUndefined);
  ExpectSymbol('}', jtUndefined);
}

void TJSONTextReader::ReadKey() {
  CheckJSON(parser_.GetNext().text == "1", jtMinKey);
  ExpectSymbol('}', jtMinKey);
}

int32_t TJSONTextReader::ReadTimestampTime() {
  ExpectSymbol('{', jtTimestamp);
  ExpectKey("t", jtTimestamp);
  return ParseDecimal<int32_t>(parser_.GetNextRun(), jtTimestamp);
}

int32_t TJSONTextReader::ReadTimestampIncrement() {
  ExpectKey("i", jtTimestamp);
  const auto increment = ParseDecimal<int32_t>(parser_.GetNextRun(), jtTimestamp);
  ExpectSymbol('}', jtTimestamp);
  ExpectSymbol('}', jtTimestamp);
  return increment;
}

TJSONOid TJSONTextReader::ReadDBPointer() {
  ExpectKey("$id", jtDBPointer);
  return ReadObjectId();
}

void TJSONTextReader::ReadRegexOptionsName() { ExpectKey("$options", jtRegex); }

void TJSONTextReader::ReadRegexEnd() { ExpectSymbol('}', jtRegex); }

// In text, "$code" must come before "$scope".
void TJSONTextReader::ReadJavaScopeBegin() { RaiseInvalidJSON(jtJavaScopeCode); }

TCustomJSONReader::JavaCode TJSONTextReader::ReadJavaCode() {
  CheckJSON(ReadNameSeparator(), jtJavaCode);
  JavaCode code{ReadString(), ReadValueSeparator()};
  if (code.HasScope) {
    ExpectKey(InfoOf(jtJavaScopeCode).ExtendedKey, jtJavaCode);
  } else {
    ReadJavaCodeEnd();
  }
  return code;
}

void TJSONTextReader::ReadJavaCodeEnd() { ExpectSymbol('}', jtJavaCode); }

}  // namespace tazmir
