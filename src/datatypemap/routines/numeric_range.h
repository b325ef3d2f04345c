// Narrowing one form of a number to another: what fits, what is lost, and what stands in.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

#include "datatypemap/routines/outcome.h"
#include "runtime/bcd.h"
#include "runtime/currency.h"

namespace tazmir::TDataConverters {

// What a destination demands of a number.
struct TFit {
  int32_t precision = 0;  // Of a decimal. When neither is above 0, there is no limit.
  int32_t scale = 0;
  bool ignore = false;  // Whether to go on after a loss, and so perhaps to meet a worse one.

  [[nodiscard]] constexpr bool HasLimits() const { return precision > 0 || scale > 0; }
};

[[nodiscard]] constexpr TFit FitOf(const TConvertInfo& info) {
  return {info.DestLength, info.DestScale, info.IgnoreConvertErrors};
}

// Stands in for a decimal that could not be had.
inline constexpr TBcd kZeroDecimal{.Precision = 8, .SignSpecialPlaces = 2};

// A little below the largest float.
inline constexpr long double kSingleBound = 3.4E38L;

// The fallback is the nearest bound.
template <std::integral To, std::integral From>
[[nodiscard]] constexpr TOutcome<To> StoreInteger(From value) {
  using Limits = std::numeric_limits<To>;
  if (std::in_range<To>(value)) return {static_cast<To>(value)};
  return {std::cmp_less(value, 0) ? Limits::min() : Limits::max(), csValueOutOfRange};
}

// The 64-bit integer through which a fraction or a text reaches the integer type T.
template <std::integral T>
using WideInteger = std::conditional_t<std::same_as<T, uint64_t>, uint64_t, int64_t>;

// Cut toward zero, to an int64_t or a uint64_t. A float beyond the type falls back to 0, not to the
// bound, and a TBcd beyond it raises EConvertError.
template <std::integral Wide>
[[nodiscard]] TOutcome<Wide> TruncFloat(long double value);
template <std::integral Wide>
[[nodiscard]] TOutcome<Wide> TruncFmtBCD(const TBcd& value);

[[nodiscard]] constexpr TOutcome<int64_t> TruncBCD(TCurrency amount) {
  return {amount.scaled / TCurrency::kScale,
          amount.scaled % TCurrency::kScale == 0 ? csSuccess : csFractionTruncated};
}

[[nodiscard]] TOutcome<float> FloatToSingle(long double value);

// To dtBCD, cutting what does not fit the scale. The precision is never tested.
[[nodiscard]] TOutcome<TCurrency> CheckBCDScale(TCurrency amount, TFit fit);
[[nodiscard]] TOutcome<TCurrency> FloatToBCD(long double value, TFit fit);
// Overlooks a loss of up to nine millionths, the noise of an amount that was computed as a float.
[[nodiscard]] TOutcome<TCurrency> FloatToBCDTolerant(long double value, TFit fit);
[[nodiscard]] TOutcome<TCurrency> StoreFmtBCDAsBCD(const TBcd& value, TFit fit);

// To dtFmtBCD. The precision counts from the first to the last digit that is not zero; a value that
// exceeds it falls back to all nines.
[[nodiscard]] TOutcome<TBcd> FitFmtBCD(const TBcd& value, TFit fit);
[[nodiscard]] TOutcome<TBcd> BCDToFmtBCD(TCurrency amount, TFit fit);
// Keeps `digits` significant digits.
[[nodiscard]] TOutcome<TBcd> FloatToFmtBCD(long double value, int digits, TFit fit);

}  // namespace tazmir::TDataConverters
