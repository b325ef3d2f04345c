/*
 * Converts between text and the IEEE 754 decimal128 format with a binary integer coefficient. Both
 * directions pass through Decimal, a string of digits with a power of ten: parsing builds it, fits
 * it to the format's ranges and packs it, while printing unpacks it and chooses plain or
 * scientific notation. Nothing is rounded; a number that does not fit exactly gives no value.
 */
#include "security/json/bson/decimal128.h"

#include <algorithm>

#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using Coefficient = __uint128_t;

constexpr int64_t kMaxDigits = 34;
constexpr int64_t kMinExponent = -6176;  // Also the bias.
constexpr int64_t kMaxExponent = 6111;

// Of the high half.
constexpr uint64_t kSign = uint64_t{1} << 63;
constexpr uint64_t kInfinity = 0x7800'0000'0000'0000;
constexpr uint64_t kNaN = 0x7C00'0000'0000'0000;
constexpr uint64_t kOversized = 0x6000'0000'0000'0000;  // A coefficient from 2^113 up.
constexpr int kExponentShift = 49;
constexpr int kOversizedExponentShift = 47;
constexpr uint64_t kExponentMask = 0x3FFF;

// The number `digits` times 10^`exponent`. There are no leading zeros, so zero has no digits.
struct Decimal {
  std::string digits;
  int64_t exponent = 0;
};

bool IsAllDigits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return IsDigit(c); });
}

// Saturates far beyond what the digits of any text could make up for.
std::optional<int64_t> ParseExponent(std::string_view text) {
  constexpr int64_t kHuge = int64_t{1} << 56;
  const bool negative = TakeSign(text);
  if (text.empty() || !IsAllDigits(text)) return std::nullopt;
  int64_t magnitude = 0;
  // The cap is applied at each digit, so the product stays below 2^60 and cannot overflow, however
  // long the text is.
  for (char digit : text) magnitude = std::min(magnitude * 10 + (digit - '0'), kHuge);
  return negative ? -magnitude : magnitude;
}

std::optional<Decimal> ParseUnsigned(std::string_view text) {
  const size_t mark = text.find_first_of("eE");
  const std::optional<int64_t> exponent =
      mark == std::string_view::npos ? 0 : ParseExponent(text.substr(mark + 1));
  if (!exponent) return std::nullopt;

  Decimal number{std::string(text.substr(0, mark)), *exponent};
  if (const size_t point = number.digits.find('.'); point != std::string::npos) {
    number.digits.erase(point, 1);
    // Each digit after the point lowers the exponent by one: "1.50e3" becomes digits 150 and
    // exponent 3 - 2 = 1. A second point stays in the text and fails the digit check below.
    number.exponent -= static_cast<int64_t>(number.digits.size() - point);
  }
  if (number.digits.empty() || !IsAllDigits(number.digits)) return std::nullopt;
  // For a text of zeros nothing is found, and the erase removes the whole string.
  number.digits.erase(0, number.digits.find_first_not_of('0'));
  return number;
}

// Trades trailing zeros for exponent until both are in range; false when that cannot be done.
bool Fit(Decimal& number) {
  std::string& digits = number.digits;
  // Zero has no digits to trade, and its value does not depend on the exponent, so clamping is
  // enough: "0e9999" gets 6111.
  if (digits.empty()) {
    number.exponent = std::clamp(number.exponent, kMinExponent, kMaxExponent);
    return true;
  }
  // Only zeros may be dropped: 35 digits ending in 0 still fit, while a final 5 is refused. The
  // first digit is not zero, so the loop returns before the string runs empty.
  for (; std::ssize(digits) > kMaxDigits || number.exponent < kMinExponent; ++number.exponent) {
    if (digits.back() != '0') return false;
    digits.pop_back();
  }
  // The reverse trade: 1e6112 becomes 10 with exponent 6111, as long as there are fewer than 34
  // digits.
  for (; number.exponent > kMaxExponent; --number.exponent) {
    if (std::ssize(digits) == kMaxDigits) return false;
    digits += '0';
  }
  return true;
}

Decimal Decode(TDecimal128 value) {
  const bool oversized = (value.High & kOversized) == kOversized;
  const int shift = oversized ? kOversizedExponentShift : kExponentShift;
  Decimal number{{}, static_cast<int64_t>(value.High >> shift & kExponentMask) + kMinExponent};
  // Such a coefficient is at least 2^113, which is above the largest 34-digit number, so it reads
  // as zero.
  if (oversized) return number;

  const uint64_t top = value.High & ((uint64_t{1} << kExponentShift) - 1);
  for (Coefficient rest = Coefficient{top} << 64 | value.Low; rest != 0; rest /= 10) {
    number.digits += static_cast<char>('0' + rest % 10);
  }
  // The divisions yield the lowest digit first.
  std::ranges::reverse(number.digits);
  // The coefficient field can hold slightly more than 34 nines; those values count as zero as
  // well.
  if (std::ssize(number.digits) > kMaxDigits) number.digits.clear();
  return number;
}

std::string ToText(const Decimal& number) {
  std::string text = number.digits.empty() ? "0" : number.digits;
  // The number of digits before the point. For 123 with exponent -2 it is 1, giving "1.23"; for 5
  // with exponent -3 it is -2, giving "0.005". A positive exponent goes the scientific way: 15
  // with exponent 2 gives "1.5E3".
  const int64_t whole_digits = std::ssize(text) + number.exponent;
  const int64_t scientific_exponent = whole_digits - 1;
  if (number.exponent > 0 || scientific_exponent < -6) {
    if (text.size() > 1) text.insert(1, 1, '.');
    return text + 'E' + std::to_string(scientific_exponent);
  }
  if (number.exponent == 0) return text;
  if (whole_digits > 0) return text.insert(whole_digits, 1, '.');
  return "0." + std::string(-whole_digits, '0') + text;
}

}  // namespace

std::optional<TDecimal128> Decimal128FromString(std::string_view text) {
  const uint64_t sign = TakeSign(text) ? kSign : 0;
  if (SameText(text, "inf") || SameText(text, "infinity")) return TDecimal128{0, sign | kInfinity};
  if (SameText(text, "nan")) return TDecimal128{0, kNaN};

  std::optional<Decimal> number = ParseUnsigned(text);
  if (!number || !Fit(*number)) return std::nullopt;
  Coefficient coefficient = 0;
  // At most 34 digits are left, which fit in 113 bits. The upper part therefore stays below bit 49
  // and cannot run into the exponent.
  for (char digit : number->digits) coefficient = coefficient * 10 + (digit - '0');
  const auto biased = static_cast<uint64_t>(number->exponent - kMinExponent);
  return TDecimal128{static_cast<uint64_t>(coefficient),
                     sign | biased << kExponentShift | static_cast<uint64_t>(coefficient >> 64)};
}

std::string Decimal128ToString(TDecimal128 value) {
  // NaN has all the bits of infinity and one more, so the comparison masks with the wider pattern.
  if ((value.High & kNaN) == kNaN) return "NaN";
  const std::string sign = value.High & kSign ? "-" : "";
  return sign + ((value.High & kNaN) == kInfinity ? "Infinity" : ToText(Decode(value)));
}

}  // namespace tazmir
