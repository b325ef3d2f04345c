/*
 * Parses and prints numbers on top of from_chars and to_chars, adding the signs, prefixes and
 * special words that those do not take. The TryStrTo functions do the parsing and return nothing
 * on bad input; their StrTo partners turn that into EConvertError. Parsers strip the sign first
 * and put it back on the finished magnitude. FloatToStr works the other way, rearranging the
 * digits of a scientific form.
 */
#include "runtime/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr size_t kLongestNumber = 255;

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

int TakeRadix(std::string_view& text) {
  struct Prefix {
    std::string_view text;
    int radix;
  };
  // A bare leading zero is no prefix, so "010" is ten.
  static constexpr Prefix kPrefixes[] = {{"$", 16}, {"x", 16}, {"0x", 16}, {"&", 8}, {"%", 2}};
  for (const Prefix& prefix : kPrefixes) {
    if (StartsWithText(text, prefix.text)) {
      text.remove_prefix(prefix.text.size());
      return prefix.radix;
    }
  }
  return 10;
}

// For a well-formed number that no float can hold: whether it is too large, not too small.
bool IsHuge(std::string_view number) {
  // The number is known to lie far above or far below 1, so it is enough to find on which side. In
  // "123e999" the point counts as 3 and the first digit is at 0, and 999 > -3 means huge. In
  // "0.001e-5000" they are 1 and 4, and -5000 is not above 3.
  const size_t mark = std::min(number.find_first_of("eE"), number.size());
  const auto point = static_cast<int>(std::min(number.find('.'), mark));
  const auto first_digit = static_cast<int>(number.find_first_not_of("0."));
  const std::string_view exponent = mark < number.size() ? number.substr(mark + 1) : "0";
  if (const auto value = TryStrToInt(exponent)) return *value > first_digit - point;
  // The exponent itself overflows an int32_t, so its sign decides.
  return !exponent.starts_with('-');
}

}  // namespace

bool TakeSign(std::string_view& text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return negative;
}

template <std::integral T>
std::optional<T> TryStrToInt(std::string_view text) {
  using Unsigned = std::make_unsigned_t<T>;
  // Measured before the cut at the NUL, so characters behind it count too.
  if (text.size() > kLongestNumber) return std::nullopt;
  text = UpToNul(text);
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  const bool negative = TakeSign(text);
  const int radix = TakeRadix(text);

  // Parsed as unsigned, from_chars accepts no sign of its own, which rejects "--5" and "$-5".
  Unsigned magnitude = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, magnitude, radix);
  // Rejects empty text, a magnitude wider than the type, and anything after the digits, even a
  // blank.
  if (error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_signed_v<T>) {
    // A negative number may go one further: for int8_t the limit is 127, but 128 after a "-".
    // Prefixed numbers skip the test, so "$FF" becomes -1.
    const uint64_t most = static_cast<uint64_t>(std::numeric_limits<T>::max()) + negative;
    if (radix == 10 && magnitude > most) return std::nullopt;
  } else if (negative) {
    return std::nullopt;
  }
  return static_cast<T>(negative ? 0 - magnitude : magnitude);
}

template <std::integral T>
T StrToInt(std::string_view text) {
  if (const auto value = TryStrToInt<T>(text)) return *value;
  throw EConvertError(Format("\"%s\" is an invalid integer", text));
}

template <std::floating_point T>
std::optional<T> TryStrToFloat(std::string_view text) {
  text = Trim(UpToNul(text));
  if (text.size() > kLongestNumber) return std::nullopt;
  const T sign = TakeSign(text) ? -1 : 1;
  if (SameText(text, "Inf")) return sign * std::numeric_limits<T>::infinity();
  if (SameText(text, "Nan")) return std::numeric_limits<T>::quiet_NaN();
  // Keeps from_chars from accepting a second "-" or its own spellings of infinity and NaN.
  if (text.empty() || !(IsDigit(text[0]) || text[0] == '.')) return std::nullopt;

  // An exponent that is only a sign counts as 0.
  const size_t mark = text.find_first_of("eE");
  // Turns "1e+" into "1". A bare "1e" stays, and is refused below because parsing stops before the
  // "e".
  if (mark != std::string_view::npos && mark + 2 == text.size() &&
      (text.back() == '+' || text.back() == '-')) {
    text.remove_suffix(2);
  }

  T value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::invalid_argument || stop != end) return std::nullopt;
  // from_chars leaves the value untouched when it is out of range, so the result has to be chosen
  // here.
  if (error == std::errc::result_out_of_range) {
    value = IsHuge(text) ? std::numeric_limits<T>::infinity() : 0;
  }
  return sign * value;
}

template <std::floating_point T>
T StrToFloat(std::string_view text) {
  if (const auto value = TryStrToFloat<T>(text)) return *value;
  throw EConvertError(Format("\"%s\" is an invalid float", text));
}

std::optional<bool> TryStrToBool(std::string_view text) {
  if (SameText(text, "True")) return true;
  if (SameText(text, "False")) return false;
  // "Nan" counts as true, because it compares unequal to zero.
  if (const auto number = TryStrToFloat<long double>(text)) return *number != 0;
  return std::nullopt;
}

bool StrToBool(std::string_view text) {
  if (const auto value = TryStrToBool(text)) return *value;
  throw EConvertError(Format("\"%s\" is not a valid boolean.", text));
}

std::string FloatToStr(long double value, int digits) {
  TAZMIR_CHECK(digits >= 1 && digits <= 21);
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  // Zero, of either sign, must leave here, since removing trailing zeros below would leave no
  // digits.
  if (value == 0) return "0";

  // Room for 21 digits, the point and an exponent such as "e-4951".
  char buffer[32];
  const std::string_view scientific(buffer, std::to_chars(buffer, std::end(buffer), std::abs(value),
                                                          std::chars_format::scientific, digits - 1)
                                                .ptr);
  const size_t mark = scientific.find('e');
  // Read after to_chars has rounded, so a carry is included: 9.99 to two digits is "1.0e+01", with
  // an exponent of 1.
  const int exponent = StrToInt(scientific.substr(mark + 1));
  std::string text(scientific.substr(0, mark));
  std::erase(text, '.');
  text.erase(text.find_last_not_of('0') + 1);

  // From here the text holds bare digits. 1234.5 gives "12345" and exponent 3, so the point goes
  // after four digits. 0.00012 gives "12" and -4, so four zeros go in front, then the point after
  // the first. 1500000 gives "15" and is filled up to seven digits.
  const bool positional = exponent >= -5 && exponent < digits;
  if (positional && exponent < 0) text.insert(0, -exponent, '0');
  const size_t whole_digits = positional && exponent > 0 ? exponent + 1 : 1;
  if (text.size() > whole_digits) {
    text.insert(whole_digits, 1, '.');
  } else {
    text.resize(whole_digits, '0');
  }
  if (!positional) text += "E" + std::to_string(exponent);
  return value < 0 ? "-" + text : text;
}

// The templates are defined in this file, so a type that other files use must be listed below, or
// the program will not link.
#define TAZMIR_INSTANTIATE(Kind, T)                                   \
  template std::optional<T> TryStrTo##Kind<T>(std::string_view text); \
  template T StrTo##Kind<T>(std::string_view text);
TAZMIR_INSTANTIATE(Int, int8_t)
TAZMIR_INSTANTIATE(Int, int16_t)
TAZMIR_INSTANTIATE(Int, int32_t)
TAZMIR_INSTANTIATE(Int, int64_t)
TAZMIR_INSTANTIATE(Int, uint8_t)
TAZMIR_INSTANTIATE(Int, uint16_t)
TAZMIR_INSTANTIATE(Int, uint32_t)
TAZMIR_INSTANTIATE(Int, uint64_t)
TAZMIR_INSTANTIATE(Float, float)
TAZMIR_INSTANTIATE(Float, double)
TAZMIR_INSTANTIATE(Float, long double)
#undef TAZMIR_INSTANTIATE

}  // namespace tazmir
