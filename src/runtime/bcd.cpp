/*
 * Converts decimal numbers between text, the packed TBcd form, integers, currency and floats. Text
 * is parsed into a TDecimal, whose digits are rounded to fit and then packed. Going the other way,
 * digits are looked up by their power of ten, so different forms of one value give the same
 * number. Floats pass through text in both directions.
 */
#include "runtime/bcd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

// With at most 64 digits and 63 places, no digit lies outside these two powers.
constexpr int kHighestPower = TBcd::kMaxDigits - 1;
constexpr int kLowestPower = -TBcd::kMaxPlaces;
constexpr int kMostPlacesRead = 65;
constexpr int kLargestExponent = 999;

// A number as `digits` times 10 to the power `exponent`.
struct TDecimal {
  bool negative = false;
  std::string digits;
  int64_t exponent = 0;

  // "125" with exponent -2 has 1 whole digit, "5" with exponent 2 has 3, and "5" with exponent -3
  // has none.
  int64_t WholeDigits() const { return std::max<int64_t>(std::ssize(digits) + exponent, 0); }

  // Leaves no zero at either end of the digits.
  void Normalize() {
    digits.erase(0, digits.find_first_not_of('0'));
    for (; digits.ends_with('0'); ++exponent) digits.pop_back();
    // Zero drops its sign and exponent, so "-0.00" becomes plain zero.
    if (digits.empty()) *this = {};
  }

  // The sign is kept apart, so a half moves away from zero. Rounding 0.996 to 2 places: "996"
  // becomes "0996", the 6 is dropped and rounds up, "099" carries to "100", and Normalize leaves
  // "1" with exponent 0.
  void RoundHalfUp(int64_t places) {
    if (-exponent <= places) return;
    const size_t surplus = -exponent - places;
    digits.insert(0, surplus, '0');  // Room for a carry, even when every digit is dropped.
    const bool up = digits[digits.size() - surplus] >= '5';
    digits.resize(digits.size() - surplus);
    exponent = -places;
    if (up) {
      auto digit = digits.rbegin();
      // The zeros inserted in front stop this loop before it can run off the digits.
      for (; *digit == '9'; ++digit) *digit = '0';
      ++*digit;
    }
    Normalize();
  }
};

// True for an empty text as well, so ParseDecimal tests its digits for that separately.
bool AreDigits(std::string_view text) { return std::ranges::all_of(text, IsDigit); }

std::optional<TDecimal> ParseDecimal(std::string_view text) {
  TDecimal number;
  if (text.empty()) return number;
  number.negative = TakeSign(text);

  if (const size_t mark = text.find_first_of("eE"); mark != std::string_view::npos) {
    std::string_view exponent = text.substr(mark + 1);
    const bool negative = TakeSign(exponent);
    // The sign is already taken, so the digit test rejects a second one.
    const auto magnitude = AreDigits(exponent) ? TryStrToInt(exponent) : std::nullopt;
    if (!magnitude || *magnitude > kLargestExponent) return std::nullopt;
    number.exponent = negative ? -*magnitude : *magnitude;
    text = text.substr(0, mark);
  }

  number.digits = text;
  if (const size_t point = text.find('.'); point != std::string_view::npos) {
    number.digits.erase(point, 1);
    // Subtracts the count of digits after the point: "12.50" gives "1250" and 4 - 2 = 2 places. A
    // second point stays in the digits and fails the test below.
    number.exponent -= std::ssize(number.digits) - static_cast<int64_t>(point);
  }
  if (number.digits.empty() || !AreDigits(number.digits)) return std::nullopt;
  number.Normalize();
  return number;
}

std::optional<TBcd> Pack(TDecimal number) {
  if (number.WholeDigits() > TBcd::kMaxDigits) return std::nullopt;
  number.RoundHalfUp(std::min<int64_t>(TBcd::kMaxDigits - number.WholeDigits(), TBcd::kMaxPlaces));
  // Rounding can carry into a new digit: 64 nines followed by ".5" become a number of 65 digits.
  if (number.WholeDigits() > TBcd::kMaxDigits) return std::nullopt;

  const int64_t places = std::max<int64_t>(-number.exponent, 0);
  TBcd bcd;
  bcd.Precision = static_cast<uint8_t>(number.WholeDigits() + places);
  bcd.SignSpecialPlaces = static_cast<uint8_t>(places | (number.negative ? TBcd::kSignBit : 0));
  // Skips the zeros between the point and the first digit. For 0.05 there are 2 places and 1
  // digit, so the 5 goes to index 1. Trailing zeros of a whole number, as in 1200, are already
  // there in the cleared Fraction.
  auto index = static_cast<int>(std::max<int64_t>(places - std::ssize(number.digits), 0));
  for (char digit : number.digits) bcd.SetDigit(index++, digit - '0');
  return bcd;
}

std::optional<TBcd> PackText(const TDecimal& number) {
  return -number.exponent > kMostPlacesRead ? std::nullopt : Pack(number);
}

bool HasDigitsUpTo(const TBcd& value, int highest_power) {
  for (int power = -value.Places(); power <= highest_power; ++power) {
    if (value.DigitAtPower(power) != 0) return true;
  }
  return false;
}

// A zero that carries the sign bit still counts as 0, so it equals a plain zero.
int SignOf(const TBcd& value) {
  if (!HasDigitsUpTo(value, kHighestPower)) return 0;
  return value.HasSign() ? -1 : 1;
}

// The value times 10 to the power `places`, rounded half to even.
template <std::integral T>
std::optional<T> Scaled(const TBcd& value, int places) {
  __int128 result = 0;
  for (int power = value.Precision - value.Places() - 1; power >= -places; --power) {
    result = result * 10 + value.DigitAtPower(power);
    // Stopping here keeps the next multiplication by ten, the rounding and the negation within 128
    // bits.
    if (result > std::numeric_limits<uint64_t>::max()) return std::nullopt;
  }
  const int next = value.DigitAtPower(-places - 1);
  // For whole results 2.5 stays 2, 3.5 becomes 4, and 2.51 becomes 3 because a digit follows the
  // 5.
  if (next > 5 || (next == 5 && (result % 2 == 1 || HasDigitsUpTo(value, -places - 2)))) ++result;
  if (value.HasSign()) result = -result;
  // The range is tested after rounding and sign: 127.5 becomes 128 and does not fit an int8_t,
  // while -0.4 becomes 0 and fits an unsigned type.
  if (result < std::numeric_limits<T>::min() || result > std::numeric_limits<T>::max()) {
    return std::nullopt;
  }
  return static_cast<T>(result);
}

}  // namespace

std::optional<TBcd> TryStrToBcd(std::string_view text) {
  const auto number = ParseDecimal(text);
  return number ? PackText(*number) : std::nullopt;
}

TBcd StrToBcd(std::string_view text) {
  const auto number = ParseDecimal(text);
  if (!number) throw EConvertError(Format("\"%s\" is not a valid BCD value", text));
  if (const auto bcd = PackText(*number)) return *bcd;
  throw EBcdOverflowException();
}

std::string BcdToStr(const TBcd& value) {
  if (value.Precision == 0) return "0";
  std::string text = SignOf(value) < 0 ? "-" : "";
  // Starting at power 0 or above puts a "0" before the point when there are no whole digits.
  const int highest = std::max(value.Precision - value.Places() - 1, 0);
  for (int power = highest; power >= -value.Places(); --power) {
    if (power == -1) text += '.';
    text += static_cast<char>('0' + value.DigitAtPower(power));
  }
  return text;
}

int BcdCompare(const TBcd& a, const TBcd& b) {
  const int sign = SignOf(a);
  if (const int other = SignOf(b); sign != other) return sign < other ? -1 : 1;
  for (int power = kHighestPower; power >= kLowestPower; --power) {
    const int difference = a.DigitAtPower(power) - b.DigitAtPower(power);
    // Among negatives the larger magnitude is the smaller number: -2 against -3 gives 1.
    if (difference != 0) return difference < 0 ? -sign : sign;
  }
  return 0;
}

TBcd CurrencyToBcd(TCurrency amount) { return StrToBcd(CurrencyToStr(amount)); }

std::optional<TBcd> TryFloatToBcd(long double value) {
  // Such a value would round to zero at 63 places anyway. A long double can also have an exponent
  // below -999, which ParseDecimal would refuse.
  if (std::abs(value) < 1E-70L) return TBcd();
  const auto number = ParseDecimal(FloatToStr(value));
  return number ? Pack(*number) : std::nullopt;
}

template <std::integral T>
std::optional<T> TryBcdToInteger(const TBcd& value) {
  return Scaled<T>(value, 0);
}

std::optional<TCurrency> TryBcdToCurrency(const TBcd& value) {
  if (const auto scaled = Scaled<int64_t>(value, TCurrency::kPlaces)) return TCurrency{*scaled};
  return std::nullopt;
}

template <std::floating_point T>
T BcdToFloat(const TBcd& value) {
  // Parsing the digits as a whole avoids the rounding errors that adding them up one by one would
  // gather.
  return StrToFloat<T>(BcdToStr(value));
}

// The template bodies are in this source file, so other files can link only the types listed here.
template std::optional<int8_t> TryBcdToInteger(const TBcd&);
template std::optional<int16_t> TryBcdToInteger(const TBcd&);
template std::optional<int32_t> TryBcdToInteger(const TBcd&);
template std::optional<int64_t> TryBcdToInteger(const TBcd&);
template std::optional<uint8_t> TryBcdToInteger(const TBcd&);
template std::optional<uint16_t> TryBcdToInteger(const TBcd&);
template std::optional<uint32_t> TryBcdToInteger(const TBcd&);
template std::optional<uint64_t> TryBcdToInteger(const TBcd&);
template float BcdToFloat(const TBcd&);
template double BcdToFloat(const TBcd&);
template long double BcdToFloat(const TBcd&);

}  // namespace tazmir
