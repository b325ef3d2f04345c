#include "security/http/signalr/records.h"

#include "foundation/errors.h"
#include "runtime/format.h"
#include "runtime/number_text.h"

namespace tazmir {

using enum TCRJSONTag;

std::optional<TVxReadOnlySequence> TVxTextMessageParser::TryParseMessage(
    TVxReadOnlySequence& input) {
  const TVxSequencePosition separator = input.PositionOf(kRecordSeparator);
  if (!separator) return std::nullopt;
  const TVxReadOnlySequence record = input.SliceTo(0, separator);
  input = input.SliceFrom(record.GetLength() + 1);
  return record;
}

TRecordReader::TRecordReader(const TVxReadOnlySequence& record) : record_(record.ToArray()) {
  json_.SetBytes(record_);
  json_.BeginRead();
}

TCRJSONTag TRecordReader::CheckRead() {
  const TCRJSONTag tag = json_.ReadTag();
  if (tag == jtNone) throw InvalidDataException(kUnexpectedEnd);
  return tag;
}

void TRecordReader::ReadObject(const TMemberReader& read_member, const TStrayTokenHandler& stray) {
  if (const TCRJSONTag first = CheckRead(); first != jtObject) {
    throw InvalidDataException(
        Format("Unexpected JSON token type '%s'. Expected a JSON Object", InfoOf(first).Name));
  }
  for (TCRJSONTag tag; (tag = CheckRead()) != jtObjectEnd;) {
    if (tag == jtComma) continue;
    if (tag != jtString) {
      stray(InfoOf(tag).Name);
      json_.SkipValue();
    } else if (!read_member(ReadMemberName())) {
      CheckRead();
      json_.SkipValue();
    }
  }
}

std::string TRecordReader::ReadMemberName() {
  std::string name = json_.ReadString();
  if (!json_.ReadNameSeparator()) throw JSONException("Invalid value separator");
  return name;
}

void TRecordReader::Expect(TCRJSONTag tag, std::string_view name) {
  if (CheckRead() != tag) RaiseWrongType(name, tag);
}

int32_t TRecordReader::ReadAsInt32(std::string_view name) {
  Expect(jtNumber, name);
  return StrToInt(json_.ReadNumber().Text);
}

std::string TRecordReader::ReadAsString(std::string_view name) {
  Expect(jtString, name);
  return json_.ReadString();
}

void RaiseWrongType(std::string_view name, TCRJSONTag expected) {
  throw InvalidDataException(Format("Expected '%s' to be of type %s", name, InfoOf(expected).Name));
}

std::string MissingProperty(std::string_view name) {
  return Format("Missing required property '%s'. ", name);
}

}  // namespace tazmir
