#pragma once

#include <cstdint>

#include "runtime/guid.h"

namespace tazmir {

// Derives the length or the scale of a mapped field from that of the stored one.
using TCalcSizeFunc = int32_t (*)(int32_t value);

namespace TSizeConverters {

constexpr int32_t SameSize(int32_t value) { return value; }
constexpr int32_t DoubleSize(int32_t value) { return value << 1; }
// An unknown length, -1, becomes the largest one.
constexpr int32_t HalfSize(int32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) >> 1);
}
constexpr int32_t NoSize(int32_t) { return 0; }
constexpr int32_t FixedSize20(int32_t) { return 20; }
constexpr int32_t FixedSize32(int32_t) { return 32; }
constexpr int32_t GuidSize(int32_t) { return kGuidTextSize; }

}  // namespace TSizeConverters
}  // namespace tazmir
