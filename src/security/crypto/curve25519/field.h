// The field of the integers modulo p = 2^255 - 19, in constant time.
#pragma once

#include <array>

#include "security/crypto/bigint/limbs.h"
#include "security/crypto/curve25519/curve25519.h"

namespace tazmir::curve25519 {

// Five digits to the base 2^51, which may overflow into their spare bits.
//
// Products and negations are "tight": hardly above 2^51. Sums and differences do not carry. What is
// subtracted may be a sum of up to three tight values, and a factor's digits must stay below 2^54.
struct TFieldElement {
  std::array<Limb, 5> digits;
};

inline constexpr int kDigitBits = 51;
inline constexpr Limb kDigitMask = (Limb{1} << kDigitBits) - 1;
inline constexpr Limb kWrap = 19;  // 2^255 modulo p

inline constexpr TFieldElement kFieldZero = {};
inline constexpr TFieldElement kFieldOne = {{1}};

[[nodiscard]] inline TFieldElement operator+(const TFieldElement& f, const TFieldElement& g) {
  const auto& a = f.digits;
  const auto& b = g.digits;
  return {{a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3], a[4] + b[4]}};
}

[[nodiscard]] inline TFieldElement operator-(const TFieldElement& f, const TFieldElement& g) {
  // Adding 4p keeps every digit positive.
  constexpr Limb kLowest = 4 * (kDigitMask + 1 - kWrap);
  constexpr Limb kOther = 4 * kDigitMask;
  const auto& b = g.digits;
  return f + TFieldElement{
                 {kLowest - b[0], kOther - b[1], kOther - b[2], kOther - b[3], kOther - b[4]}};
}

[[nodiscard]] inline DoubleLimb Wide(Limb a, Limb b) { return DoubleLimb{a} * b; }

// Makes a tight element of the column sums of a product.
[[nodiscard]] inline TFieldElement Carry(DoubleLimb c0, DoubleLimb c1, DoubleLimb c2, DoubleLimb c3,
                                         DoubleLimb c4) {
  const auto low = [](DoubleLimb column) { return static_cast<Limb>(column) & kDigitMask; };
  const auto high = [](DoubleLimb column) { return static_cast<Limb>(column >> kDigitBits); };
  // Two rounds of carries side by side finish sooner than one chain through all the columns.
  const Limb d0 = low(c0) + high(c4) * kWrap;
  const Limb d1 = low(c1) + high(c0);
  const Limb d2 = low(c2) + high(c1);
  const Limb d3 = low(c3) + high(c2);
  const Limb d4 = low(c4) + high(c3);
  return {{low(d0) + high(d4) * kWrap, low(d1) + high(d0), low(d2) + high(d1), low(d3) + high(d2),
           low(d4) + high(d3)}};
}

[[nodiscard]] inline TFieldElement operator*(const TFieldElement& f, const TFieldElement& g) {
  const auto [a0, a1, a2, a3, a4] = f.digits;
  const auto [b0, b1, b2, b3, b4] = g.digits;
  const Limb w1 = kWrap * b1, w2 = kWrap * b2, w3 = kWrap * b3, w4 = kWrap * b4;
  return Carry(Wide(a0, b0) + Wide(a1, w4) + Wide(a2, w3) + Wide(a3, w2) + Wide(a4, w1),
               Wide(a0, b1) + Wide(a1, b0) + Wide(a2, w4) + Wide(a3, w3) + Wide(a4, w2),
               Wide(a0, b2) + Wide(a1, b1) + Wide(a2, b0) + Wide(a3, w4) + Wide(a4, w3),
               Wide(a0, b3) + Wide(a1, b2) + Wide(a2, b1) + Wide(a3, b0) + Wide(a4, w4),
               Wide(a0, b4) + Wide(a1, b3) + Wide(a2, b2) + Wide(a3, b1) + Wide(a4, b0));
}

[[nodiscard]] inline TFieldElement FieldSquare(const TFieldElement& f) {
  const auto [a0, a1, a2, a3, a4] = f.digits;
  const Limb w3 = kWrap * a3, w4 = kWrap * a4;
  return Carry(Wide(a0, a0) + Wide(2 * a1, w4) + Wide(2 * a2, w3),
               Wide(2 * a0, a1) + Wide(2 * a2, w4) + Wide(a3, w3),
               Wide(2 * a0, a2) + Wide(a1, a1) + Wide(2 * a3, w4),
               Wide(2 * a0, a3) + Wide(2 * a1, a2) + Wide(a4, w4),
               Wide(2 * a0, a4) + Wide(2 * a1, a3) + Wide(a2, a2));
}

[[nodiscard]] inline TFieldElement operator*(const TFieldElement& f, uint32_t factor) {
  const auto [a0, a1, a2, a3, a4] = f.digits;
  return Carry(Wide(a0, factor), Wide(a1, factor), Wide(a2, factor), Wide(a3, factor),
               Wide(a4, factor));
}

[[nodiscard]] inline TFieldElement FieldNegate(const TFieldElement& f) {
  return (kFieldZero - f) * 1;
}

inline void FieldSwap(TFieldElement& f, TFieldElement& g, LimbMask condition) {
  SwapIf(condition, f.digits, g.digits);
}

inline void FieldSelect(TFieldElement& f, const TFieldElement& g, LimbMask condition) {
  CopyIf(condition, g.digits, f.digits);
}

[[nodiscard]] TFieldElement FieldInvert(const TFieldElement& z);  // Zero gives zero.
[[nodiscard]] TFieldElement FieldPowP58(const TFieldElement& z);  // z^((p - 5) / 8)

// Reading ignores bit 255; writing gives the one form below p.
[[nodiscard]] TFieldElement FieldFromBytes(Bytes32View bytes);
[[nodiscard]] Bytes32 FieldToBytes(const TFieldElement& f);

[[nodiscard]] inline bool FieldIsNegative(const TFieldElement& f) { return FieldToBytes(f)[0] & 1; }

}  // namespace tazmir::curve25519
