/*
 * Reads numbers and Booleans from text, and judges what a column of limited width would lose of a
 * number's text. The readers try a parse that reports failure by an empty result, which becomes
 * zero or false with a status. What was read goes on to the range routines where the target has
 * limits. The precision checks look only at lengths and at the place of the point, so they expect
 * a text that is already a plain number.
 */
#include "datatypemap/routines/numeric_text.h"

#include <cmath>
#include <utility>

#include "runtime/text.h"

namespace tazmir::TDataConverters {
namespace {

constexpr size_t kNone = std::string_view::npos;

template <std::floating_point T>
TOutcome<T> ReadFloat(std::string_view text) {
  if (const auto value = TryStrToFloat<T>(text)) return {*value};
  return {0, csInvalidNumericValue};
}

}  // namespace

TConvertStatus CheckNumericPrecision(std::string_view text, int32_t precision) {
  if (std::ssize(text) <= precision) return csSuccess;
  // "123.45" has its point at index 3: a precision of 4 loses only decimals, while one of 2 loses
  // whole digits. Without a point, npos exceeds any precision, so a long integer is an overflow.
  return std::cmp_greater(text.find('.'), precision) ? csValueOverflow : csFractionTruncated;
}

TConvertStatus CheckNumericPrecisionScale(std::string_view text, int32_t precision, int32_t scale) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.starts_with('0')) text.remove_prefix(1);
  if (std::ssize(text) <= precision) return csSuccess;

  const size_t point = text.find('.');
  if (std::cmp_greater(point, int64_t{precision} - scale)) return csValueOverflow;
  // A point is certain here, since npos has already returned csValueOverflow. With precision 3 and
  // scale 2, "-0.125" is down to ".125", whose 3 decimals exceed the scale.
  return std::cmp_greater(text.size() - point - 1, scale) ? csFractionTruncated : csSuccess;
}

TConvertStatus PadNumericScale(std::string& text, int32_t scale, int32_t precision) {
  if (scale > 0) {
    if (text.find('.') == kNone) text += '.';
    // At scale 3, "1.5" grows to 1 + 1 + 3 = 5 characters, "1.500". The maximum keeps a longer
    // fraction from being shortened.
    text.resize(std::max(text.size(), text.find('.') + 1 + scale), '0');
  }
  return CheckNumericPrecision(text, precision);
}

void FixDecimalSeparator(std::string& text, char separator) {
  if (const size_t index = text.find_first_of(",."); index != kNone) text[index] = separator;
}

template <std::integral Wide>
TOutcome<Wide> InternalStrToInteger(std::string_view text) {
  // The integer parse comes first so that a large 64-bit number need not pass through a float and
  // lose digits. "12.7" fails it and comes back as 12 with csFractionTruncated.
  if (const auto value = TryStrToInt<Wide>(Trim(text))) return {*value};
  if (const auto value = TryStrToFloat<long double>(text)) return TruncFloat<Wide>(*value);
  return {0, csInvalidIntegerValue};
}

template TOutcome<int64_t> InternalStrToInteger(std::string_view);
template TOutcome<uint64_t> InternalStrToInteger(std::string_view);

TOutcome<float> StrToSingle(std::string_view text) {
  // Reading straight into a float avoids rounding twice, but is too coarse to judge the bound.
  const TOutcome<float> read = ReadFloat<float>(text);
  // A failed read holds 0, so it is never near the bound and keeps its csInvalidNumericValue.
  const bool near_bound = std::abs(read.value) >= static_cast<float>(kSingleBound);
  return near_bound ? FloatToSingle(ReadFloat<long double>(text).value) : read;
}

TOutcome<double> StrToDouble(std::string_view text) { return ReadFloat<double>(text); }

TOutcome<long double> StrToExtended(std::string_view text) { return ReadFloat<long double>(text); }

TOutcome<TCurrency> StrToBCD(std::string_view text, TFit fit) {
  if (const auto value = TryStrToBcd(Trim(text))) return StoreFmtBCDAsBCD(*value, fit);
  return {{}, csInvalidNumericValue};
}

TOutcome<TBcd> StrToFmtBCD(std::string_view text, TFit fit) {
  if (const auto value = TryStrToBcd(Trim(text))) return FitFmtBCD(*value, fit);
  return {kZeroDecimal, csInvalidNumericValue};
}

TOutcome<bool> StrToBoolean(std::string_view text) {
  if (const auto value = TryStrToBool(Trim(text))) return {*value};
  return {false, csInvalidBooleanValue};
}

}  // namespace tazmir::TDataConverters
