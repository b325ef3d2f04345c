/*
 * Narrows numbers to integers, floats, currency amounts and decimals, and pairs the value to store
 * with a status that tells what was lost. A float becomes an amount in ScaleFloat and then meets
 * the column's scale in CheckBCDScale; a decimal bound for an amount is first cut to four places
 * and meets the same check. A float or an amount that becomes a decimal goes through FitFmtBCD.
 * Where After joins two steps, the value is that of the later step and the status is the first
 * failure.
 */
#include "datatypemap/routines/numeric_range.h"

#include <array>
#include <cmath>
#include <string>

#include "foundation/numeric/bcd_utils.h"
#include "runtime/number_text.h"

namespace tazmir::TDataConverters {
namespace {

constexpr int64_t kScale = TCurrency::kScale;
constexpr int64_t kMostWholeUnits = std::numeric_limits<int64_t>::max() / kScale;

// `tolerance` is the loss that goes unreported, in hundred-millionths.
TOutcome<TCurrency> ScaleFloat(long double value, int64_t tolerance) {
  // Comparisons with NaN are false, so it would slip through the range test below and reach
  // llrint.
  if (std::isnan(value)) return {{}, csValueOutOfRange};
  if (std::abs(value) > kMostWholeUnits) {
    return {{(value < 0 ? -kMostWholeUnits : kMostWholeUnits) * kScale}, csValueOutOfRange};
  }

  // In a large amount, the error of the float itself shows within the first eight decimals.
  const TCurrency nearest{std::llrint(value * kScale)};
  const long double back = CurrencyToFloat(nearest);
  // Where long double is wider than double, the double 0.1 differs from 0.1L, and only the
  // comparison as a double recognizes it as exactly 0.1.
  if (back == value || static_cast<double>(back) == value) return {nearest};

  const auto whole = static_cast<int64_t>(value);
  // With 1.23456, whole is 1 and this is 23456000. The quotient 2345 gives the amount 1.2345, and
  // the remainder 6000 is the loss held against the tolerance. For a negative value both parts are
  // negative, so the cut is toward zero there too.
  const int64_t eight_decimals = std::llrint((value - whole) * kScale * kScale);
  const bool lost = std::abs(eight_decimals % kScale) > tolerance;
  return {{whole * kScale + eight_decimals / kScale}, lost ? csFractionTruncated : csSuccess};
}

TOutcome<TCurrency> FloatToBCD(long double value, int64_t tolerance, TFit fit) {
  const TOutcome<TCurrency> amount = ScaleFloat(value, tolerance);
  return After(amount.status, CheckBCDScale(amount.value, fit));
}

// `value` uses more than `scale` places.
TBcd CutToScale(const TBcd& value, int scale) {
  // Cutting 12.3456 to 2 places leaves 6 - (4 - 2) = 4 digits. For 0.0012 it leaves 2 - (4 - 2) =
  // 0, and the default TBcd is returned.
  const int digits_left = BcdSignificantDigits(value) - (BcdUsedScale(value) - scale);
  TBcd cut;
  if (digits_left > 0) NormalizeBcdValue(value, cut, digits_left, scale);
  return cut;
}

TBcd AllNines(TFit fit, bool negative) {
  const int places = std::clamp(fit.scale, 0, TBcd::kMaxPlaces);
  TBcd nines;
  // Precision 5 and scale 2 give 999.99. A scale above the precision wins: 2 and 4 give four
  // nines, all of them decimals.
  nines.Precision = static_cast<uint8_t>(std::max(fit.precision, places));
  nines.SignSpecialPlaces = static_cast<uint8_t>(places | (negative ? TBcd::kSignBit : 0));
  for (int i = 0; i < nines.Precision; ++i) nines.SetDigit(i, 9);
  return nines;
}

}  // namespace

template <std::integral Wide>
TOutcome<Wide> TruncFloat(long double value) {
  using Limits = std::numeric_limits<Wide>;
  // The condition is negated so that NaN, which fails both comparisons, is refused and never cast.
  if (!(value >= Limits::min() && value <= Limits::max())) return {0, csValueOutOfRange};
  const auto whole = static_cast<Wide>(value);
  return {whole, whole == value ? csSuccess : csFractionTruncated};
}

template <std::integral Wide>
TOutcome<Wide> TruncFmtBCD(const TBcd& value) {
  const std::string text = BcdToStr(value);
  // Working on the text keeps all digits exact, so -12.99 gives -12. Without a point, find returns
  // npos and substr takes the whole text.
  return {StrToInt<Wide>(std::string_view(text).substr(0, text.find('.'))),
          IsBcdInteger(value) ? csSuccess : csFractionTruncated};
}

// The template bodies are in this source file, so other sources can link only to the types
// instantiated here.
template TOutcome<int64_t> TruncFloat(long double);
template TOutcome<uint64_t> TruncFloat(long double);
template TOutcome<int64_t> TruncFmtBCD(const TBcd&);
template TOutcome<uint64_t> TruncFmtBCD(const TBcd&);

TOutcome<float> FloatToSingle(long double value) {
  // An infinity becomes the bound with its sign. NaN fails the comparison and is passed on as NaN
  // with success.
  if (std::abs(value) > kSingleBound) {
    return {static_cast<float>(std::copysign(kSingleBound, value)), csValueOutOfRange};
  }
  return {static_cast<float>(value)};
}

TOutcome<TCurrency> CheckBCDScale(TCurrency amount, TFit fit) {
  static constexpr std::array<int64_t, TCurrency::kPlaces> kSteps = {10000, 1000, 100, 10};
  if (!fit.HasLimits() || fit.scale < 0 || fit.scale >= TCurrency::kPlaces) return {amount};
  // At scale 2 the step is 100: 1.2345 is stored as 12345, the surplus is 45, and 12300 or 1.23
  // remains. The remainder has the sign of the amount, so a negative one is cut toward zero as
  // well.
  const int64_t surplus = amount.scaled % kSteps[fit.scale];
  return {{amount.scaled - surplus}, surplus == 0 ? csSuccess : csInvalidValueScale};
}

TOutcome<TCurrency> FloatToBCD(long double value, TFit fit) { return FloatToBCD(value, 0, fit); }

TOutcome<TCurrency> FloatToBCDTolerant(long double value, TFit fit) {
  // The 900 hundred-millionths are inclusive: 0.123409 leaves a remainder of exactly 900 and
  // becomes 0.1234 with success.
  return FloatToBCD(value, 900, fit);
}

TOutcome<TCurrency> StoreFmtBCDAsBCD(const TBcd& value, TFit fit) {
  TOutcome<TBcd> cut{value};
  if (BcdUsedScale(value) > TCurrency::kPlaces) {
    cut = {CutToScale(value, TCurrency::kPlaces), csFractionTruncated};
    // Without ignore the caller may not write, so the range is not looked at and the value is just
    // zero.
    if (!fit.ignore) return {{}, cut.status};
  }
  if (const auto amount = TryBcdToCurrency(cut.value)) {
    return After(cut.status, CheckBCDScale(*amount, fit));
  }
  using Limits = std::numeric_limits<int64_t>;
  // The bound replaces any earlier csFractionTruncated with csValueOutOfRange, and is itself cut
  // to the scale: at scale 2 the upper one, 922337203685477.5807, becomes 922337203685477.58.
  const TCurrency bound{value.HasSign() ? Limits::min() : Limits::max()};
  return After(csValueOutOfRange, CheckBCDScale(bound, fit));
}

TOutcome<TBcd> FitFmtBCD(const TBcd& value, TFit fit) {
  TOutcome<TBcd> fitted{value};
  if (!fit.HasLimits()) return fitted;
  if (fit.scale >= 0 && fit.scale < BcdUsedScale(value)) {
    fitted = {CutToScale(value, fit.scale), csInvalidValueScale};
    if (!fit.ignore) return fitted;
  }
  // The digits are counted after the cut. With precision 3 and scale 1, 12.34 has one digit too
  // many, but the 12.3 left of it fits and keeps csInvalidValueScale. A precision of 0 has no room
  // for a nine, hence the zero.
  if (fit.precision >= 0 && fit.precision < BcdSignificantDigits(fitted.value)) {
    return {fit.precision == 0 ? kZeroDecimal : AllNines(fit, value.HasSign()), csValueOutOfRange};
  }
  return fitted;
}

TOutcome<TBcd> BCDToFmtBCD(TCurrency amount, TFit fit) {
  TBcd value = IntegerToBcd(amount.scaled);
  // The scaled integer has no places of its own, so setting four of them turns 12345 into 1.2345
  // and leaves the sign bit as it is.
  value.SignSpecialPlaces |= TCurrency::kPlaces;
  return FitFmtBCD(value, fit);
}

TOutcome<TBcd> FloatToFmtBCD(long double value, int digits, TFit fit) {
  if (const auto decimal = TryStrToBcd(FloatToStr(value, digits))) return FitFmtBCD(*decimal, fit);
  return {kZeroDecimal, csValueOutOfRange};
}

}  // namespace tazmir::TDataConverters
