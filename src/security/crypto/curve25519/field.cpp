/*
 * Raises field elements to fixed powers and converts them between five digits of 51 bits and 32
 * little-endian bytes. Inversion builds on the power function, whose chain of squarings is the
 * same for any input. Writing reduces fully, so equal elements give equal bytes, which comparisons
 * and sign tests rely on.
 */
#include "security/crypto/curve25519/field.h"

#include <bit>

namespace tazmir::curve25519 {
namespace {

using Words = std::array<uint64_t, 4>;

TFieldElement SquareRepeatedly(TFieldElement f, int times) {
  for (int i = 0; i < times; ++i) f = FieldSquare(f);
  return f;
}

// Adds `carry` and leaves every digit below 2^51. Returns what passes 2^255.
Limb Normalize(TFieldElement& f, Limb carry) {
  for (Limb& digit : f.digits) {
    digit += carry;
    carry = digit >> kDigitBits;
    digit &= kDigitMask;
  }
  return carry;
}

}  // namespace

TFieldElement FieldPowP58(const TFieldElement& z) {
  // The exponent is 2^252 - 3. Each ones_n is z^(2^n - 1).
  const TFieldElement ones_2 = FieldSquare(z) * z;
  // Squaring n times shifts the exponent left by n bits, and the product fills the gap with ones:
  // binary 11 becomes 1100, then 1111.
  const TFieldElement ones_4 = SquareRepeatedly(ones_2, 2) * ones_2;
  const TFieldElement ones_5 = FieldSquare(ones_4) * z;
  const TFieldElement ones_10 = SquareRepeatedly(ones_5, 5) * ones_5;
  const TFieldElement ones_20 = SquareRepeatedly(ones_10, 10) * ones_10;
  const TFieldElement ones_40 = SquareRepeatedly(ones_20, 20) * ones_20;
  const TFieldElement ones_50 = SquareRepeatedly(ones_40, 10) * ones_10;
  const TFieldElement ones_100 = SquareRepeatedly(ones_50, 50) * ones_50;
  const TFieldElement ones_200 = SquareRepeatedly(ones_100, 100) * ones_100;
  const TFieldElement ones_250 = SquareRepeatedly(ones_200, 50) * ones_50;
  // (2^250 - 1) * 4 + 1 = 2^252 - 3.
  return SquareRepeatedly(ones_250, 2) * z;
}

TFieldElement FieldInvert(const TFieldElement& z) {
  // p - 2 = 8 * (p - 5) / 8 + 3
  return SquareRepeatedly(FieldPowP58(z), 3) * FieldSquare(z) * z;
}

TFieldElement FieldFromBytes(Bytes32View bytes) {
  const auto [w0, w1, w2, w3] = LoadUnaligned<Words>(bytes.data());
  // Digit i starts at bit 51 * i, so the second takes the top 13 bits of w0 and continues in w1.
  TFieldElement f = {{w0, w0 >> 51 | w1 << 13, w1 >> 38 | w2 << 26, w2 >> 25 | w3 << 39, w3 >> 12}};
  for (Limb& digit : f.digits) digit &= kDigitMask;
  return f;
}

Bytes32 FieldToBytes(const TFieldElement& f) {
  // A tight value is below 2p, and it is p or more exactly when adding 19 takes it to 2^255.
  TFieldElement reduced = f * 1;
  TFieldElement trial = reduced;
  // The inner call returns 1 for a value of p or more. Adding 19 and dropping 2^255 then subtracts
  // p: p itself becomes 0. Otherwise 0 is added and the carries merely settle.
  Normalize(reduced, kWrap * Normalize(trial, kWrap));
  const auto [d0, d1, d2, d3, d4] = reduced.digits;
  return std::bit_cast<Bytes32>(
      Words{d0 | d1 << 51, d1 >> 13 | d2 << 38, d2 >> 26 | d3 << 25, d3 >> 39 | d4 << 12});
}

}  // namespace tazmir::curve25519
