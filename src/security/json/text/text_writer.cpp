#include "security/json/text/text_writer.h"

#include "foundation/text/hex.h"
#include "runtime/date_text.h"
#include "runtime/number_text.h"
#include "security/base/base64.h"
#include "security/json/text/strings.h"

namespace tazmir {

using enum TCRJSONTag;

std::string TJSONTextWriter::GetText() const& {
  if (!Stream()) return text_;
  Stream()->SetPosition(0);
  return std::string(AsText(Stream()->ReadToEnd()));
}

std::string TJSONTextWriter::GetText() && { return Stream() ? GetText() : std::move(text_); }

void TJSONTextWriter::Reset() {
  if (Stream()) TJSONStreamWriter::Reset();
  text_.clear();
  state_ = State::kAfterItem;
}

void TJSONTextWriter::BeginToken() {
  if (Stream()) text_.clear();
  if (state_ == State::kCommaHeld) text_ += ',';
  state_ = State::kAfterItem;
}

void TJSONTextWriter::EndToken() {
  if (!Stream()) return;
  Stream()->WriteBuffer(AsBytes(text_));
  text_.clear();
}

void TJSONTextWriter::Put(std::string_view token) {
  BeginToken();
  text_ += token;
  EndToken();
}

void TJSONTextWriter::PutQuoted(std::string_view text, bool escape_slash) {
  BeginToken();
  text_ += '"';
  AppendEscaped(text_, text, escape_slash);
  text_ += '"';
  EndToken();
}

void TJSONTextWriter::Open(std::string_view opener) {
  Put(opener);
  state_ = State::kAfterOpener;
}

void TJSONTextWriter::Close(std::string_view closer) {
  state_ = State::kAfterItem;  // Drops a held comma.
  Put(closer);
}

void TJSONTextWriter::OpenExtended(TCRJSONTag form) {
  WriteObjectBegin();
  WriteName(InfoOf(form).ExtendedKey);
}

void TJSONTextWriter::PutExtendedString(TCRJSONTag form, std::string_view text) {
  OpenExtended(form);
  PutQuoted(text);
  WriteObjectEnd();
}

void TJSONTextWriter::PutExtendedLiteral(TCRJSONTag form, std::string_view literal) {
  OpenExtended(form);
  Put(literal);
  WriteObjectEnd();
}

void TJSONTextWriter::WriteValueSeparator() {
  if (state_ == State::kAfterItem) state_ = State::kCommaHeld;
}

void TJSONTextWriter::WriteAnsiString(std::string_view text, TJSONStringRole role) {
  PutQuoted(text, EscapesSlash(role));
}

void TJSONTextWriter::WriteRawText(std::string_view text, bool escape) {
  if (!escape) return Put(text);
  BeginToken();
  AppendEscaped(text_, text, /*escape_slash=*/true);
  EndToken();
}

void TJSONTextWriter::WriteUndefined() { PutExtendedLiteral(jtUndefined, "true"); }

void TJSONTextWriter::WriteMinKey() { PutExtendedLiteral(jtMinKey, "1"); }

void TJSONTextWriter::WriteMaxKey() { PutExtendedLiteral(jtMaxKey, "1"); }

void TJSONTextWriter::WriteInt32(int32_t value) { Put(std::to_string(value)); }

void TJSONTextWriter::WriteInt64(int64_t value, bool extended) {
  const std::string digits = std::to_string(value);
  extended ? PutExtendedString(jtInt64, digits) : Put(digits);
}

void TJSONTextWriter::WriteDouble(double value) { Put(FloatToStr(value)); }

void TJSONTextWriter::WriteDecimal128(std::string_view text) {
  PutExtendedString(jtDecimal128, text);
}

void TJSONTextWriter::WriteDateTime(TUnixTimeMs value) {
  const std::optional<TTimeStamp> stamp = TryToTimeStamp(value);
  if (!stamp) RaiseInvalidJSON(jtDateTime);
  PutExtendedString(jtDateTime, FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", *stamp));
}

void TJSONTextWriter::WriteObjectId(const TJSONOid& id) {
  PutExtendedString(jtObjectId, BytesToUpperHex(id));
}

void TJSONTextWriter::WriteTimestamp(int32_t t, int32_t i) {
  OpenExtended(jtTimestamp);
  WriteObjectBegin();
  WriteName("t");
  WriteInt32(t);
  WriteName("i");
  WriteInt32(i);
  WriteObjectEnd();
  WriteObjectEnd();
}

void TJSONTextWriter::WriteBinary(ByteView data, int32_t subtype) {
  OpenExtended(jtBinary);
  PutQuoted(TBase64::EncodeBytes(data));
  WriteName("$type");
  PutQuoted(std::to_string(subtype));
  WriteObjectEnd();
}

void TJSONTextWriter::WriteJavaCodeBegin() { OpenExtended(jtJavaCode); }

void TJSONTextWriter::WriteJavaScopeName() { WriteName(InfoOf(jtJavaScopeCode).ExtendedKey); }

void TJSONTextWriter::WriteRegexBegin() { OpenExtended(jtRegex); }

void TJSONTextWriter::WriteDBPointerBegin() { OpenExtended(jtDBPointer); }

void TJSONTextWriter::WriteDBPointerId(const TJSONOid& id) { PutQuoted(BytesToUpperHex(id)); }

}  // namespace tazmir
