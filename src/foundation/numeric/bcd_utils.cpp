#include "foundation/numeric/bcd_utils.h"

#include <algorithm>

namespace tazmir {
namespace {

// The powers of ten that the outermost digits other than zero count.
struct TUsedPowers {
  int highest;
  int lowest;
};

std::optional<TUsedPowers> UsedPowers(const TBcd& value) {
  int first = 0;
  int last = value.Precision - 1;
  while (first <= last && value.Digit(first) == 0) ++first;
  if (first > last) return std::nullopt;
  while (value.Digit(last) == 0) --last;
  const int units = value.Precision - value.Places() - 1;
  return TUsedPowers{units - first, units - last};
}

}  // namespace

int BcdSignificantDigits(const TBcd& value) {
  const auto used = UsedPowers(value);
  return used ? used->highest - used->lowest + 1 : 0;
}

int BcdUsedScale(const TBcd& value) {
  const auto used = UsedPowers(value);
  return used ? std::max(-used->lowest, 0) : 0;
}

bool IsBcdInteger(const TBcd& value) { return BcdUsedScale(value) == 0; }

bool IsBcdZero(const TBcd& value) { return value.Fraction == TBcd().Fraction; }

bool NormalizeBcdValue(const TBcd& source, TBcd& target, int precision, int scale) {
  if (precision < 0 || precision > TBcd::kMaxDigits) return false;
  if (scale < 0 || scale > TBcd::kMaxPlaces) return false;

  TBcd result;
  result.Precision = static_cast<uint8_t>(precision);
  result.SignSpecialPlaces =
      static_cast<uint8_t>((source.SignSpecialPlaces & TBcd::kSignBit) | scale);
  const int highest = precision - scale - 1;
  for (int i = 0; i < precision; ++i) result.SetDigit(i, source.DigitAtPower(highest - i));

  const auto used = UsedPowers(source);
  target = result;
  return !used || (used->highest <= highest && used->lowest >= -scale);
}

TBcd CurrencyToBcdValue(TCurrency amount) {
  constexpr int kPrecision = 32;
  TBcd value;
  NormalizeBcdValue(CurrencyToBcd(amount), value, kPrecision, TCurrency::kPlaces);
  return value;
}

TCurrency BcdToCurrency(const TBcd& value) {
  if (const auto amount = TryBcdToCurrency(value)) return *amount;
  throw EBcdOverflowException();
}

}  // namespace tazmir
