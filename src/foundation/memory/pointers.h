// Addresses counted in bytes, whatever they point to.
#pragma once

#include <compare>
#include <cstddef>

#include "runtime/utility.h"

namespace tazmir {

[[nodiscard]] inline void* PtrOffset(void* address, ptrdiff_t offset) {
  return static_cast<std::byte*>(address) + offset;
}
[[nodiscard]] inline const void* PtrOffset(const void* address, ptrdiff_t offset) {
  return static_cast<const std::byte*>(address) + offset;
}

[[nodiscard]] inline ptrdiff_t PtrSubtract(const void* a, const void* b) {
  return static_cast<const std::byte*>(a) - static_cast<const std::byte*>(b);
}

// -1, 0 or 1, also for addresses in different blocks.
[[nodiscard]] inline int PtrCompare(const void* a, const void* b) {
  return SignOf(std::compare_three_way()(a, b));
}
[[nodiscard]] inline int PtrCompareWithOffsets(const void* a, ptrdiff_t offset_a, const void* b,
                                               ptrdiff_t offset_b) {
  return PtrCompare(PtrOffset(a, offset_a), PtrOffset(b, offset_b));
}

}  // namespace tazmir
