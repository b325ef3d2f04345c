// School arithmetic on unsigned numbers of any length, in a time that depends on their values.
// Operands have no leading zero limbs; results may.
#pragma once

#include <compare>

#include "security/crypto/bigint/limbs.h"

namespace tazmir::magnitude {

[[nodiscard]] std::strong_ordering Compare(LimbView a, LimbView b);

[[nodiscard]] TLimbs Add(LimbView a, LimbView b);
[[nodiscard]] TLimbs Subtract(LimbView larger, LimbView smaller);
[[nodiscard]] TLimbs Multiply(LimbView a, LimbView b);

// The result is always count / 64 + 1 limbs longer.
[[nodiscard]] TLimbs ShiftLeft(LimbView value, size_t count);
[[nodiscard]] TLimbs ShiftRight(LimbView value, size_t count);

struct Division {
  TLimbs quotient;
  TLimbs remainder;
};

// The divisor is not zero.
[[nodiscard]] Division Divide(LimbView dividend, LimbView divisor);

}  // namespace tazmir::magnitude
