/*
 * Multiplies, squares, reduces and inverts binary polynomials held in limbs. A product or square
 * is formed at double length without carries, then TGF2Modulus folds it in place to below the
 * degree of the modulus. The TBigInteger methods wrap these limb routines and pass through
 * GF2Reduce, which rejects negative values.
 */
#include "security/crypto/bigint/gf2.h"

#include <algorithm>
#include <utility>

#include "security/base/error.h"
#include "security/crypto/bytes/cpu_features.h"

namespace tazmir {
namespace {

// Moves bit i to bit 2i.
Limb Spread(uint32_t half) {
  // Each step halves the groups of bits and opens a gap as wide between them: 1011 becomes 100011,
  // then 1000101.
  Limb bits = half;
  bits = (bits | bits << 16) & 0x0000FFFF0000FFFF;
  bits = (bits | bits << 8) & 0x00FF00FF00FF00FF;
  bits = (bits | bits << 4) & 0x0F0F0F0F0F0F0F0F;
  bits = (bits | bits << 2) & 0x3333333333333333;
  return (bits | bits << 1) & 0x5555555555555555;
}

}  // namespace

void GF2MultiplyLimbsPortable(LimbSpan product, LimbView a, LimbView b) {
  std::ranges::fill(product, 0);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) {
      DoubleLimb partial = 0;
      // Shifts and XORs from the top bit of b[j] down, with a mask instead of a branch: 3 times 3
      // is 5, since the middle terms cancel.
      for (size_t bit = kLimbBits; bit-- > 0;)
        partial = partial << 1 ^ (a[i] & MaskFromBit(b[j] >> bit & 1));
      product[i + j] ^= static_cast<Limb>(partial);
      product[i + j + 1] ^= static_cast<Limb>(partial >> kLimbBits);
    }
  }
}

void GF2MultiplyLimbs(LimbSpan product, LimbView a, LimbView b) {
#if defined(__x86_64__)
  if (HasCpuFeature(CpuFeature::kPclmul)) return GF2MultiplyLimbsClmul(product, a, b);
#endif
  GF2MultiplyLimbsPortable(product, a, b);
}

// In a square the mixed terms come in pairs and cancel, which leaves each bit moved to twice its
// index.
void GF2SquareLimbs(LimbSpan square, LimbView a) {
  for (size_t i = 0; i < a.size(); ++i) {
    square[2 * i] = Spread(static_cast<uint32_t>(a[i]));
    square[2 * i + 1] = Spread(static_cast<uint32_t>(a[i] >> 32));
  }
}

TGF2Modulus::TGF2Modulus(const TBigInteger& poly) : exponents_(poly.GetPolyExponents()) {
  // A fold lowers each bit by the gap at least, so with a small gap some stay in their limb.
  const size_t gap = exponents_[0] - exponents_[1];
  // Rounded up: a gap of 3 takes 22 folds, one of 64 or more a single fold.
  folds_per_limb_ = (kLimbBits + gap - 1) / gap;
}

void TGF2Modulus::Reduce(LimbSpan value) const {
  // t^Degree() equals the sum of the lower terms, so the bits from there up fold down onto them.
  const size_t degree = Degree();
  const auto lower_terms = std::span(exponents_).subspan(1);
  // From the top down, as bits fold only to lower places.
  for (size_t i = value.size(); i-- > degree / kLimbBits;) {
    const size_t start = std::max(i * kLimbBits, degree);
    for (size_t fold = 0; fold < folds_per_limb_; ++fold) {
      const Limb excess = value[i] >> start % kLimbBits;
      value[i] ^= excess << start % kLimbBits;
      for (const size_t term : lower_terms) {
        // With degree 163, limb 3 starts at bit 192, and the term t^7 takes its excess to bit 36.
        const size_t target = start - degree + term;
        const size_t limb = target / kLimbBits;
        const size_t shift = target % kLimbBits;
        value[limb] ^= excess << shift;
        // A shift by 64 is undefined, hence the test for 0. Within limb i the excess moves down
        // and cannot spill, and value[i + 1] may lie past the end.
        if (shift != 0 && limb < i) value[limb + 1] ^= excess >> (kLimbBits - shift);
      }
    }
  }
}

std::vector<size_t> TBigInteger::GetPolyExponents() const {
  std::vector<size_t> exponents;
  for (size_t bit = BitCount(); bit-- > 0;) {
    if (TestBit(bit)) exponents.push_back(bit);
  }
  if ((exponents.size() != 3 && exponents.size() != 5) || !IsOdd())
    throw EVxError(TVxErrorCode::seInvalidInputArgs);
  return exponents;
}

TBigInteger TBigInteger::GF2Reduce(const TBigInteger& poly) const {
  if (negative_) throw EVxError(TVxErrorCode::seNegativeUnderflow);
  TLimbs remainder = limbs_;
  TGF2Modulus(poly).Reduce(remainder);
  return {std::move(remainder), false};
}

TBigInteger TBigInteger::GF2Square(const TBigInteger& poly) const {
  TLimbs square(2 * limbs_.size());
  GF2SquareLimbs(square, limbs_);
  return TBigInteger(std::move(square), negative_).GF2Reduce(poly);
}

TBigInteger TBigInteger::GF2Multiply(const TBigInteger& b, const TBigInteger& poly) const {
  TLimbs product(limbs_.size() + b.limbs_.size());
  GF2MultiplyLimbs(product, limbs_, b.limbs_);
  return TBigInteger(std::move(product), negative_ || b.negative_).GF2Reduce(poly);
}

TBigInteger TBigInteger::GF2Inverse(const TBigInteger& poly) const {
  // Euclid's algorithm. Modulo `poly`, u is u_factor times this value, and v likewise.
  TBigInteger u = GF2Reduce(poly);
  TBigInteger v = poly;
  TBigInteger u_factor = 1;
  TBigInteger v_factor = 0;
  // Each round cancels the top bit of u. For t modulo t^3 + t + 1, u goes through 10, 1011, 11 and
  // 1, and u_factor ends as 101. A common factor with poly brings u to 0 instead.
  while (u.BitCount() > 1) {
    if (u.BitCount() < v.BitCount()) {
      std::swap(u, v);
      std::swap(u_factor, v_factor);
    }
    const size_t shift = u.BitCount() - v.BitCount();
    u.XorInPlace(v.ShiftLeft(shift));
    u_factor.XorInPlace(v_factor.ShiftLeft(shift));
  }
  if (u.IsZero()) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  return u_factor;
}

TBigInteger TBigInteger::GF2Divide(const TBigInteger& b, const TBigInteger& poly) const {
  return GF2Multiply(b.GF2Inverse(poly), poly);
}

}  // namespace tazmir
