/*
 * Reads BSON from a stream as a sequence of tags and values. BeginRead loads a whole document by
 * its size prefix and lays a cursor over the bytes; ReadTag and the value methods then advance
 * that cursor, which checks every length. Since the cursor does not own the bytes, the document
 * must stay loaded until EndRead.
 */
#include "security/json/bson/binary_reader.h"

#include "security/json/bson/decimal128.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;

}  // namespace

// A document that is cut short is left for the cursor to find.
void TJSONBinaryReader::BeginRead() {
  start_ = Restart();
  Load(sizeof(int32_t), document_);
  if (document_.size() == sizeof(int32_t)) {
    const auto size = LoadLittleEndian<int32_t>(document_.data());
    // The size counts its own four bytes: for 20, another 16 are loaded.
    if (size > std::ssize(document_)) Load(size - document_.size(), document_);
  }
  cursor_ = TBsonCursor(document_);
}

void TJSONBinaryReader::EndRead() {
  cursor_ = TBsonCursor();
  document_ = TBytes();
  started_ = false;
}

TCRJSONTag TJSONBinaryReader::ReadTag() {
  // The outermost document has no type byte, so its tag is supplied without moving the cursor.
  if (!std::exchange(started_, true)) return current_tag_ = jtObject;
  tag_position_ = GetPosition();
  const auto type = cursor_.Take<uint8_t>();
  const std::optional<TCRJSONTag> tag = TagOfBsonType(type);
  if (!tag) RaiseUnknownTag("TJSONBinaryReader.ReadTag", "Tag", type);
  // The closing zero must be the last byte of the announced size, which Leave checks.
  if (tag == jtObjectEnd) cursor_.Leave();
  return current_tag_ = *tag;
}

std::string_view TJSONBinaryReader::ReadAnsiString(TJSONStringRole role) {
  return HasLengthPrefix(role) ? cursor_.TakePrefixedString() : cursor_.TakeZeroTerminated();
}

std::string TJSONBinaryReader::ReadDecimal128() {
  return Decimal128ToString(cursor_.Take<TDecimal128>());
}

TCustomJSONReader::Binary TJSONBinaryReader::ReadBinary() {
  const int32_t length = ReadInt32();
  const auto subtype = cursor_.Take<uint8_t>();
  return {ToBytes(cursor_.Take(length)), subtype};
}

// The time is asked for first, but it is stored after the increment.
int32_t TJSONBinaryReader::ReadTimestampTime() {
  return LoadLittleEndian<int32_t>(cursor_.Peek(8).last(4).data());
}

// Takes all eight bytes; the narrowing keeps the low half, the increment.
int32_t TJSONBinaryReader::ReadTimestampIncrement() { return static_cast<int32_t>(ReadInt64()); }

}  // namespace tazmir
