// IEEE 754 binary16 values, held as their bits.
#pragma once

#include <cstdint>

namespace tazmir {

// Unlike the processor's conversion, this rounds ties away from zero and gives +0 for a negative
// value below the range. Stored vectors depend on both.
[[nodiscard]] uint16_t SingleToHalf(float value);

[[nodiscard]] float HalfToSingle(uint16_t half);

// False when either is a NaN; the two zeros are equal.
[[nodiscard]] inline bool HalfGreaterThan(uint16_t a, uint16_t b) {
  return HalfToSingle(a) > HalfToSingle(b);
}

}  // namespace tazmir
