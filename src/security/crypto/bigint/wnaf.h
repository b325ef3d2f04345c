#pragma once

#include <cstdint>
#include <vector>

#include "security/crypto/bigint/big_integer.h"

namespace tazmir {

// The digits are odd and lie between -15 and 15, so a table of P, 3P, ..., 15P serves them all.
inline constexpr size_t kWnafMultiples = 8;

// The non-adjacent form of width 5: signed binary digits, least significant first, of which about
// one in six is not zero. For public scalars only. Raises seNegativeUnderflow for a negative one.
[[nodiscard]] std::vector<int8_t> ComputeWNAF(const TBigInteger& scalar);

}  // namespace tazmir
