#pragma once

#include <cstdint>
#include <vector>

#include "security/crypto/bigint/big_integer.h"

namespace tazmir {

// The non-adjacent form of a width from 2 to 7: signed binary digits, least significant first, of
// which about one in width + 1 is not zero. Each is 0 or odd, and smaller than 2^(width - 1), so a
// table of P, 3P, 5P, ... with WnafMultiples(width) entries serves them all. For public scalars
// only. Raises seNegativeUnderflow for a negative one.
[[nodiscard]] std::vector<int8_t> ComputeWNAF(const TBigInteger& scalar, size_t width = 5);

[[nodiscard]] constexpr size_t WnafMultiples(size_t width) { return size_t{1} << (width - 2); }

inline constexpr size_t kWnafMultiples = WnafMultiples(5);

}  // namespace tazmir
