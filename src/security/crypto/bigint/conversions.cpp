// TBigInteger to and from text and bytes.
#include <algorithm>

#include "runtime/text.h"
#include "security/base/error.h"
#include "security/crypto/bigint/big_integer.h"

namespace tazmir {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

void RequireArguments(bool valid) {
  if (!valid) throw EVxError(TVxErrorCode::seInvalidInputArgs);
}

// Turns value into value * radix + digit. A carry below the radix stays below it from limb to
// limb, so the double limb cannot overflow. A 0 appended to an empty value adds no limb, so the
// leading zeros of a text leave nothing behind: "007" becomes the single limb 7.
void AppendDigit(TLimbs& value, Limb radix, Limb digit) {
  Limb carry = digit;
  for (Limb& limb : value) {
    const DoubleLimb wide = DoubleLimb{limb} * radix + carry;
    limb = static_cast<Limb>(wide);
    carry = static_cast<Limb>(wide >> kLimbBits);
  }
  if (carry != 0) value.push_back(carry);
}

// Zero has no bits and still counts as one byte; 9 bits need two. BitCount raises for a negative
// value, so the callers have written nothing by then.
size_t ByteCount(const TBigInteger& value) {
  return std::max<size_t>((value.BitCount() + 7) / 8, 1);
}

}  // namespace

TBigInteger TBigInteger::CreateFromText(std::string_view text, int radix) {
  text = Trim(text);
  RequireArguments(!text.empty());
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);

  TLimbs limbs;
  for (const char c : text) {
    const size_t digit = kDigits.find(UpCase(c));
    // The cast would turn npos into a negative number, which passes as below the radix, so npos
    // has to be ruled out first.
    RequireArguments(digit != kDigits.npos && static_cast<int>(digit) < radix);
    AppendDigit(limbs, radix, digit);
  }
  if (negative && limbs.empty()) throw EVxError(TVxErrorCode::seNegativeUnderflow);
  return {std::move(limbs), negative};
}

std::string TBigInteger::ToRadixString(int radix) const {
  if (radix < 2 || radix > std::ssize(kDigits))
    throw EVxError(TVxErrorCode::seInvalidBigIntegerRadix);

  std::string text;
  TBigInteger rest = Abs();
  // Digits come out lowest first and are reversed at the end, sign included: -255 in radix 16
  // gathers "FF-". Zero still passes through once and gives "0".
  do {
    auto [quotient, digit] = rest.DivideWithRemainder(radix);
    text += kDigits[digit.IntValue()];
    rest = std::move(quotient);
  } while (!rest.IsZero());
  if (negative_) text += '-';
  std::ranges::reverse(text);
  return text;
}

TBigInteger TBigInteger::CreateFromBytes(ByteView bytes) {
  TLimbs limbs(LimbsForBits(8 * bytes.size()));
  std::ranges::reverse_copy(bytes, reinterpret_cast<uint8_t*>(limbs.data()));
  return {std::move(limbs), false};
}

TBigInteger TBigInteger::CreateFromBytesAt(ByteView bytes, size_t offset, size_t count) {
  // Written as a subtraction because offset + count could wrap around.
  RequireArguments(offset <= bytes.size() && count <= bytes.size() - offset);
  return CreateFromBytes(bytes.subspan(offset, count));
}

size_t TBigInteger::PutLittleEndian(ByteSpan buffer) const {
  const size_t count = ByteCount(*this);
  RequireArguments(count <= buffer.size());
  // Zero has no limbs, so padding to one gives its single byte a source.
  std::memcpy(buffer.data(), PaddedLimbs(1).data(), count);
  return count;
}

void TBigInteger::PutBytesPadded(ByteSpan buffer) const {
  RequireArguments(ByteCount(*this) <= buffer.size());
  // Whole limbs are copied, so that the time does not tell the number of leading zero bytes.
  const TLimbs padded = PaddedLimbs(LimbsForBits(8 * buffer.size()));
  // A 10-byte buffer takes two limbs, whose top 6 bytes the check above has shown to be zero and
  // the view drops.
  const ByteView little_endian(reinterpret_cast<const uint8_t*>(padded.data()), buffer.size());
  std::ranges::reverse_copy(little_endian, buffer.begin());
}

TBytes TBigInteger::GetBytesPadded(size_t length) const {
  TBytes bytes(length);
  PutBytesPadded(bytes);
  return bytes;
}

TBytes TBigInteger::GetBytes() const { return GetBytesPadded(ByteCount(*this)); }

TBytes TBigInteger::GetLittleEndianBytes() const {
  TBytes bytes(ByteCount(*this));
  PutLittleEndian(bytes);
  return bytes;
}

TBytes TBigInteger::LittleEndianToBytes(ByteView little_endian) {
  while (little_endian.size() > 1 && little_endian.back() == 0)
    little_endian = little_endian.first(little_endian.size() - 1);
  return {little_endian.rbegin(), little_endian.rend()};
}

}  // namespace tazmir
