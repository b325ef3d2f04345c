// Polynomials over GF(2) as limbs: bit i is the coefficient of t^i. The time taken depends on
// lengths and on the modulus, never on the operands.
#pragma once

#include <vector>

#include "security/crypto/bigint/big_integer.h"
#include "security/crypto/bigint/limbs.h"

namespace tazmir {

// `product` is as long as both operands together, and overlaps neither.
void GF2MultiplyLimbs(LimbSpan product, LimbView a, LimbView b);

// The two ways between which GF2MultiplyLimbs chooses. The second needs PCLMULQDQ.
void GF2MultiplyLimbsPortable(LimbSpan product, LimbView a, LimbView b);
void GF2MultiplyLimbsClmul(LimbSpan product, LimbView a, LimbView b);

// `square` is twice as long as `a`.
void GF2SquareLimbs(LimbSpan square, LimbView a);

// A trinomial or pentanomial to reduce by. Immutable.
class TGF2Modulus {
 public:
  // Raises seInvalidInputArgs for any other polynomial, or one without a constant term.
  explicit TGF2Modulus(const TBigInteger& poly);

  [[nodiscard]] size_t Degree() const { return exponents_[0]; }

  // In place; the limbs above the remainder become zero.
  void Reduce(LimbSpan value) const;

 private:
  std::vector<size_t> exponents_;
  size_t folds_per_limb_;
};

}  // namespace tazmir
