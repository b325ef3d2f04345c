// Numbers and Booleans to and from text, with the status of a conversion. The decimal separator is
// always ".", and digits are never grouped.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "datatypemap/routines/numeric_range.h"
#include "runtime/number_text.h"

namespace tazmir::TDataConverters {

template <std::floating_point T>
inline constexpr int kSignificantDigits = std::same_as<T, float> ? kSingleDigits : kDoubleDigits;

template <std::floating_point T>
[[nodiscard]] std::string NumberToStr(T value) {
  return FloatToStr(value, kSignificantDigits<T>);
}
[[nodiscard]] inline std::string NumberToStr(TCurrency amount) { return CurrencyToStr(amount); }
[[nodiscard]] inline std::string NumberToStr(const TBcd& value) { return BcdToStr(value); }

// What cutting a number's text to `precision` characters would lose: nothing, only some of the
// fraction (csFractionTruncated), or more (csValueOverflow).
[[nodiscard]] TConvertStatus CheckNumericPrecision(std::string_view text, int32_t precision);

// The same for a column of `precision` digits, `scale` of them after the point. A sign and a
// leading zero take no room there.
[[nodiscard]] TConvertStatus CheckNumericPrecisionScale(std::string_view text, int32_t precision,
                                                        int32_t scale);

// Appends zeros until there are `scale` decimals, then checks the precision.
TConvertStatus PadNumericScale(std::string& text, int32_t scale, int32_t precision);

// Replaces the first comma or point.
void FixDecimalSeparator(std::string& text, char separator = '.');

// All the readers trim the text, and fall back to zero when they cannot read it.

// To an int64_t or a uint64_t. What is no integer is read as a float and cut.
template <std::integral Wide>
[[nodiscard]] TOutcome<Wide> InternalStrToInteger(std::string_view text);

template <std::integral T>
[[nodiscard]] TOutcome<T> StrToInteger(std::string_view text, bool ignore) {
  const auto read = InternalStrToInteger<WideInteger<T>>(text);
  if (read.Failed() && !ignore) return {0, read.status};
  const auto stored = StoreInteger<T>(read.value);
  return {stored.value, MaxStatus(read.status, stored.status)};
}

[[nodiscard]] TOutcome<float> StrToSingle(std::string_view text);
// Beyond their range these two give an infinity, with success.
[[nodiscard]] TOutcome<double> StrToDouble(std::string_view text);
[[nodiscard]] TOutcome<long double> StrToExtended(std::string_view text);

// For these two the empty text is zero.
[[nodiscard]] TOutcome<TCurrency> StrToBCD(std::string_view text, TFit fit);
[[nodiscard]] TOutcome<TBcd> StrToFmtBCD(std::string_view text, TFit fit);

[[nodiscard]] TOutcome<bool> StrToBoolean(std::string_view text);

}  // namespace tazmir::TDataConverters
