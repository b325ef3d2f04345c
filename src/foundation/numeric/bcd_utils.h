// Questions about the digits of a TBcd, and changes of its form.
#pragma once

#include "runtime/bcd.h"

namespace tazmir {

// From the first to the last digit that is not zero: 1 for 100, 0 for zero.
[[nodiscard]] int BcdSignificantDigits(const TBcd& value);

// The places up to the last one that is not zero: 4 for 0.000500.
[[nodiscard]] int BcdUsedScale(const TBcd& value);

[[nodiscard]] bool IsBcdInteger(const TBcd& value);
[[nodiscard]] bool IsBcdZero(const TBcd& value);

// Gives `target`, which may be `source`, exactly `precision` digits, `scale` of them places. Digits
// that do not fit are cut off at either end, and the result tells whether the value survived. A
// precision or scale that no TBcd can have gives false and leaves the target alone.
bool NormalizeBcdValue(const TBcd& source, TBcd& target, int precision, int scale);

// With precision 32 and scale 4.
[[nodiscard]] TBcd CurrencyToBcdValue(TCurrency amount);

// Rounds halves to even. Raises EBcdOverflowException for an amount out of range.
[[nodiscard]] TCurrency BcdToCurrency(const TBcd& value);

}  // namespace tazmir
