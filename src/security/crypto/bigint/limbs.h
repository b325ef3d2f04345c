// Unsigned numbers as runs of 64-bit limbs, least significant first.
//
// Nothing here branches on a limb's value or uses it as an index. Decisions travel as masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/secure_bytes.h"

namespace tazmir {

using Limb = uint64_t;
using DoubleLimb = unsigned __int128;
using LimbView = std::span<const Limb>;
using LimbSpan = std::span<Limb>;
using TLimbs = std::vector<Limb, TWipingAllocator<Limb>>;

inline constexpr size_t kLimbBits = 64;

[[nodiscard]] constexpr size_t LimbsForBits(size_t bits) {
  return (bits + kLimbBits - 1) / kLimbBits;
}

// All ones for yes, all zeros for no.
using LimbMask = Limb;

[[nodiscard]] inline LimbMask MaskFromBit(Limb bit) {
  LimbMask mask = 0 - bit;
  asm("" : "+r"(mask));  // An optimiser that knew of the two values might bring the branch back.
  return mask;
}

[[nodiscard]] inline LimbMask MaskIfZero(Limb value) {
  return MaskFromBit((~value & (value - 1)) >> (kLimbBits - 1));
}

[[nodiscard]] inline LimbMask MaskIfZero(LimbView value) {
  Limb any = 0;
  for (const Limb limb : value) any |= limb;
  return MaskIfZero(any);
}

[[nodiscard]] inline LimbMask MaskIfEqual(Limb a, Limb b) { return MaskIfZero(a ^ b); }

inline void CopyIf(LimbMask condition, LimbView source, LimbSpan target) {
#pragma GCC unroll 8
  for (size_t i = 0; i < target.size(); ++i) target[i] ^= (target[i] ^ source[i]) & condition;
}

inline void SwapIf(LimbMask condition, LimbSpan a, LimbSpan b) {
#pragma GCC unroll 8
  for (size_t i = 0; i < a.size(); ++i) {
    const Limb difference = (a[i] ^ b[i]) & condition;
    a[i] ^= difference;
    b[i] ^= difference;
  }
}

[[nodiscard]] inline Limb BitAt(LimbView value, size_t index) {
  return value[index / kLimbBits] >> index % kLimbBits & 1;
}

// Secret exponents and scalars are consumed in windows of a fixed width.
inline constexpr size_t kWindowBits = 4;
inline constexpr size_t kWindowValues = 1 << kWindowBits;
inline constexpr size_t kWindowsPerLimb = kLimbBits / kWindowBits;

[[nodiscard]] inline Limb WindowAt(LimbView value, size_t index) {
  return (value[index / kWindowsPerLimb] >> index % kWindowsPerLimb * kWindowBits) % kWindowValues;
}

}  // namespace tazmir
