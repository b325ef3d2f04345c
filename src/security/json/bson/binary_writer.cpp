/*
 * Measures JSON trees and writes their values as BSON. A size stands before its content and the
 * output only goes forwards, so CalcSize must run first: it walks the tree, checks it and stores
 * the sizes that the Begin methods later receive. Measuring and writing share the same rules for
 * numbers and strings, and must stay in step, because a size once written is not corrected.
 */
#include "security/json/bson/binary_writer.h"

#include <bit>
#include <utility>

#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "security/json/bson/decimal128.h"
#include "security/json/value/compounds.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;
using enum TJSONStringRole;

// A number node as BSON has it.
struct TypedNumber {
  TCRJSONTag tag;
  // The integer itself, or the bit pattern of the double when the tag is jtDouble.
  int64_t bits;
};

TypedNumber ParseNumber(std::string_view text, TCRJSONTag kind) {
  if (kind == jtDouble) {
    // A decimal comma is accepted: "1,5" is read as 1.5.
    return {jtDouble, std::bit_cast<int64_t>(StrToFloat(ReplaceAll(text, ",", ".")))};
  }
  const auto value = StrToInt<int64_t>(text);
  // Picks the smallest integer type unless jtInt64 is asked for: 5 becomes jtInt32 and 3000000000
  // becomes jtInt64, but 5 with kind jtInt64 keeps eight bytes.
  return {kind != jtInt64 && std::in_range<int32_t>(value) ? jtInt32 : jtInt64, value};
}

// Measure and WriteTag both resolve a number here, through the same ParseNumber that WriteNumber
// uses. Otherwise the type byte, the size and the value could disagree.
TCRJSONTag StoredTag(const TCRJSONValue& node) {
  if (node.Tag() != jtNumber) return node.Tag();
  const auto& number = static_cast<const TCRJSONNumber&>(node);
  return ParseNumber(number.Text(), number.Kind).tag;
}

TDecimal128 ParseDecimal(std::string_view text) {
  if (const auto value = Decimal128FromString(text)) return *value;
  RaiseInvalidJSON(jtDecimal128);
}

// BSON lengths are signed 32-bit integers, so anything larger raises instead of wrapping.
int32_t ToLength(size_t size) {
  CheckJSON(std::in_range<int32_t>(size));
  return static_cast<int32_t>(size);
}

// Without a length prefix the first zero byte ends the string, so a zero inside would cut it short
// and shift all that follows.
void CheckString(std::string_view text, TJSONStringRole role) {
  CheckJSON(HasLengthPrefix(role) || text.find('\0') == std::string_view::npos);
}

size_t StringSize(const TCRJSONValue* node, TJSONStringRole role) {
  const std::string text = Required(node).GetAsString();
  CheckString(text, role);
  // "abc" takes 4 + 3 + 1 = 8 bytes with a length prefix and 4 without.
  return (HasLengthPrefix(role) ? 4 : 0) + text.size() + 1;
}

size_t Store(TCRJSONValue& node, size_t size) {
  node.SetSize(ToLength(size));
  return size;
}

size_t Measure(TCRJSONValue& node);

size_t MeasureValue(TCRJSONValue* node) {
  const TCRJSONTag tag = Required(node).Tag();
  // These two tags do not stand for a BSON value of their own.
  CheckJSON(tag != jtPair && tag != jtBytes);
  return Measure(*node);
}

// A document is its size, the elements and a zero; an element is its type, name and value.
size_t MeasureDocument(TCRJSONValue& node) {
  // The object {"a": 1} takes 5 + 1 + 2 + 4 = 12 bytes: the frame, the type, the name with its
  // zero, and an int32.
  size_t size = 4 + 1;
  if (const auto* object = node.As<TCRJSONObject>()) {
    for (const auto& pair : object->Pairs()) {
      size += 1 + StringSize(pair->Name(), kName) + MeasureValue(pair->Value());
    }
  } else {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
      // Array elements are named by their decimal index, so the name takes 2 bytes up to index 9
      // and 3 from index 10.
      size += 1 + (std::to_string(i).size() + 1) + MeasureValue(node.Child(i));
    }
  }
  return Store(node, size);
}

size_t Measure(TCRJSONValue& node) {
  switch (StoredTag(node)) {
    case jtObject:
    case jtArray:
      return MeasureDocument(node);
    case jtString:
      return StringSize(&node, kValue);
    case jtNull:
    case jtUndefined:
    case jtMinKey:
    case jtMaxKey:
      return 0;
    case jtBoolean:
      return 1;
    case jtInt32:
      return 4;
    case jtInt64:
    case jtDouble:
    case jtDateTime:
      return 8;
    case jtObjectId:
      return sizeof(TJSONOid);
    case jtDecimal128:
      // Parsed only to raise on a bad text now, before anything is written.
      ParseDecimal(node.GetAsString());
      return 16;
    case jtJavaCode:
      return StringSize(node.Child(0), kValue);
    case jtJavaScopeCode:
      // The leading 4 is the total size, which counts itself along with the code and the scope.
      return Store(node, 4 + StringSize(node.Child(0), kValue) + MeasureValue(node.Child(1)));
    case jtRegex:
      return StringSize(node.Child(0), kPattern) + StringSize(node.Child(1), kPattern);
    case jtTimestamp:
      return MeasureValue(node.Child(0)) + MeasureValue(node.Child(1));
    case jtDBPointer:
      return StringSize(node.Child(0), kRef) + MeasureValue(node.Child(1));
    case jtBinary: {
      const auto& binary = static_cast<TCRJSONBinary&>(node);
      CheckJSON(binary.Subtype() != nullptr);
      // The length and the subtype byte precede the data; the length counts the data alone.
      return 4 + 1 + Required(binary.Data()).GetValue().size();
    }
    default:
      RaiseUnknownTag("TJSONBinaryWriter.CalcSize", "Value.Tag", ToUnderlying(node.Tag()));
  }
}

}  // namespace

int32_t TJSONBinaryWriter::CalcSize(TCRJSONValue& value) { return ToLength(Measure(value)); }

void TJSONBinaryWriter::PutBytes(ByteView bytes) {
  TAZMIR_CHECK(Stream());
  Stream()->WriteBuffer(bytes);
}

template <std::integral T>
void TJSONBinaryWriter::PutInteger(T value) {
  std::array<uint8_t, sizeof(T)> bytes;
  // Goes through a byte array so that the order is little-endian on any host.
  StoreLittleEndian(bytes.data(), value);
  PutBytes(bytes);
}

void TJSONBinaryWriter::WriteTag(const TCRJSONValue& value) {
  const std::optional<uint8_t> type = InfoOf(StoredTag(value)).BsonType;
  if (!type) RaiseUnknownTag("TJSONBinaryWriter.WriteTag", "Value.Tag", ToUnderlying(value.Tag()));
  PutByte(*type);
}

void TJSONBinaryWriter::WriteElementIndex(size_t index) {
  WriteAnsiString(std::to_string(index), kName);
}

void TJSONBinaryWriter::WriteAnsiString(std::string_view text, TJSONStringRole role) {
  CheckString(text, role);
  // The prefix counts the closing zero but not itself: for "abc" it is 4.
  if (HasLengthPrefix(role)) PutInteger(ToLength(text.size() + 1));
  PutBytes(AsBytes(text));
  PutByte(0);
}

void TJSONBinaryWriter::WriteNumber(std::string_view text, TCRJSONTag kind) {
  const TypedNumber number = ParseNumber(text, kind);
  // The narrowing loses nothing, as ParseNumber gives jtInt32 only for values in range. A double
  // is written as its eight raw bytes.
  number.tag == jtInt32 ? PutInteger(static_cast<int32_t>(number.bits)) : PutInteger(number.bits);
}

void TJSONBinaryWriter::WriteInt32(int32_t value) { PutInteger(value); }

void TJSONBinaryWriter::WriteInt64(int64_t value, bool) { PutInteger(value); }

void TJSONBinaryWriter::WriteDouble(double value) { PutInteger(std::bit_cast<uint64_t>(value)); }

void TJSONBinaryWriter::WriteDecimal128(std::string_view text) {
  const TDecimal128 value = ParseDecimal(text);
  // The low half goes first, which makes the pair one little-endian 128-bit number.
  PutInteger(value.Low);
  PutInteger(value.High);
}

void TJSONBinaryWriter::WriteDateTime(TUnixTimeMs value) { PutInteger(value.milliseconds); }

void TJSONBinaryWriter::WriteTimestamp(int32_t t, int32_t i) {
  // The increment is the low half of the 64-bit timestamp, so it precedes the time.
  PutInteger(i);
  PutInteger(t);
}

void TJSONBinaryWriter::WriteBinary(ByteView data, int32_t subtype) {
  PutInteger(ToLength(data.size()));
  PutByte(static_cast<uint8_t>(subtype));
  PutBytes(data);
}

}  // namespace tazmir
