// The Distinguished Encoding Rules of ITU-T X.690, for tags that fit one byte.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/date_time.h"

namespace tazmir {

// The whole identifier byte: class, constructed bit and number.
enum class DerTag : uint8_t {
  kBoolean = 0x01,
  kInteger = 0x02,
  kBitString = 0x03,
  kOctetString = 0x04,
  kNull = 0x05,
  kObjectIdentifier = 0x06,
  kEnumerated = 0x0A,
  kUtf8String = 0x0C,
  kPrintableString = 0x13,
  kT61String = 0x14,
  kIa5String = 0x16,
  kUtcTime = 0x17,
  kGeneralizedTime = 0x18,
  kUniversalString = 0x1C,
  kBmpString = 0x1E,
  kSequence = 0x30,
  kSet = 0x31,
};

// [number] around other elements, and [number] in place of a primitive type's tag.
[[nodiscard]] constexpr DerTag ConstructedTag(uint8_t number) { return DerTag(0xA0 | number); }
[[nodiscard]] constexpr DerTag PrimitiveTag(uint8_t number) { return DerTag(0x80 | number); }

struct TDerElement {
  DerTag tag;
  ByteView content;
  ByteView encoded;  // With tag and length: what a signature covers.
};

struct TDerBitString {
  ByteView bytes;
  size_t bit_count;

  // The first bit is the highest of the first byte. Those past the end are clear.
  [[nodiscard]] bool Test(size_t bit) const {
    return bit < bit_count && (bytes[bit / 8] & 0x80 >> bit % 8) != 0;
  }
  [[nodiscard]] bool IsWholeBytes() const { return bit_count % 8 == 0; }
};

// Raises seWrongDataFormat unless `condition` holds.
void RequireWellFormed(bool condition);

// Whether an INTEGER's two's complement, as ReadCanonicalInteger and ReadSignedInteger return
// it, is below zero.
[[nodiscard]] inline bool IsNegativeInteger(ByteView twos_complement) {
  return !twos_complement.empty() && twos_complement[0] >= 0x80;
}

// Walks a run of elements without copying. The bytes must outlive the reader and what it returns.
//
// Anything malformed or unexpected raises EVxError seWrongDataFormat: a missing element, another
// tag, or a length that is indefinite, longer than it need be or beyond the data. A reader is a
// cheap value; copy it to look ahead.
class TDerReader {
 public:
  static constexpr int kMaxDepth = 32;

  explicit TDerReader(ByteView data) : rest_(data) {}

  // The members of the SEQUENCE that is the whole of `data`.
  [[nodiscard]] static TDerReader OfSequence(ByteView data);

  [[nodiscard]] bool AtEnd() const { return rest_.empty(); }
  [[nodiscard]] bool NextIs(DerTag tag) const { return !AtEnd() && DerTag(rest_[0]) == tag; }
  void ExpectEnd() const;

  TDerElement ReadAny();
  TDerElement Read(DerTag tag);
  std::optional<TDerElement> ReadOptional(DerTag tag);

  // Steps over the next element and returns a reader of its content.
  [[nodiscard]] TDerReader Enter(DerTag tag = DerTag::kSequence);

  // The same for an element that must be the last.
  [[nodiscard]] TDerReader EnterLast(DerTag tag = DerTag::kSequence);

  // An INTEGER's big-endian bytes without leading zeros; zero is one byte. The sign bit is not
  // looked at, because some writers forget the byte that keeps it clear.
  ByteView ReadUnsignedInteger();

  // An INTEGER's two's complement in as few bytes as it takes, so that equal numbers compare equal.
  ByteView ReadSignedInteger();

  // An INTEGER's two's complement in the one form that DER allows, the shortest: a 00 or FF in
  // front that the sign does not need raises. For numbers whose bytes must be unique, such as those
  // of a signature, which the signature cannot cover but a certificate's fingerprint does.
  ByteView ReadCanonicalInteger();

  // An INTEGER from 0 to 2^32 - 1.
  size_t ReadSmallInteger();

  // A BOOLEAN whose default is false.
  bool ReadOptionalFlag(DerTag tag = DerTag::kBoolean);

  TDerBitString ReadBitString();

  // A UTCTime (1950 to 2049) or a GeneralizedTime, in whole seconds and ending in "Z".
  [[nodiscard]] bool NextIsTime() const;
  TDateTime ReadTime();

  // In dotted form, such as "1.3.101.112".
  std::string ReadObjectIdentifier();

 private:
  ByteView rest_;
  int depth_ = 0;
};

// Elements are written from the inside out:
//
//   DerSequence({DerUnsignedInteger(r), DerUnsignedInteger(s)})
[[nodiscard]] TBytes DerEncode(DerTag tag, ByteView content);
[[nodiscard]] TBytes DerSequence(std::initializer_list<ByteView> members);
[[nodiscard]] TBytes DerUnsignedInteger(ByteView big_endian);
[[nodiscard]] TBytes DerBitString(ByteView bytes);

// To the second, in the form that RFC 5280 asks for that year.
[[nodiscard]] TBytes DerTime(TDateTime utc);

// Raises seWrongDataFormat unless `dotted` is a valid identifier.
[[nodiscard]] TBytes DerObjectIdentifier(std::string_view dotted);

}  // namespace tazmir
