#pragma once

#include "security/crypto/bigint/big_integer.h"
#include "security/crypto/bigint/limbs.h"

namespace tazmir {

template <class Size>
struct TModularLimbs;

// Arithmetic modulo one odd number, for secrets: unless its name says "Public", the time that an
// operation takes and the addresses that it reads depend only on numbers of limbs.
//
// Making one costs a long division, so a key keeps its own. Immutable, and safe across threads.
class TMontgomeryModulus {
 public:
  // A number below the modulus, as wide as the modulus and in Montgomery's form. It has a meaning
  // only for the object that made it.
  struct Residue {
    TLimbs limbs;
    bool operator==(const Residue&) const = default;  // Not in constant time.
  };

  // Raises seInvalidInputArgs unless `modulus` is positive and odd.
  explicit TMontgomeryModulus(const TBigInteger& modulus);

  [[nodiscard]] const TBigInteger& Value() const { return modulus_; }

  // Reduces a magnitude of any length.
  [[nodiscard]] Residue ToResidue(LimbView value) const;
  [[nodiscard]] Residue ToResidue(const TBigInteger& value) const;

  // The limbs have the width of the modulus, whereas an integer drops those that are zero.
  [[nodiscard]] TLimbs ToLimbs(const Residue& value) const;
  [[nodiscard]] TBigInteger ToInteger(const Residue& value) const;

  [[nodiscard]] Residue Add(Residue a, const Residue& b) const;
  [[nodiscard]] Residue Subtract(Residue a, const Residue& b) const;
  [[nodiscard]] Residue Multiply(Residue a, const Residue& b) const;
  [[nodiscard]] Residue Power(const Residue& base, LimbView exponent) const;

  // Much faster for a sparse exponent such as 65537, which it gives away. The base stays hidden.
  [[nodiscard]] Residue PublicPower(const Residue& base, const TBigInteger& exponent) const;

  // Only for a prime modulus. Zero gives zero.
  [[nodiscard]] Residue Invert(const Residue& value) const;

 private:
  class Multiplier;

  [[nodiscard]] size_t Size() const { return modulus_.Limbs().size(); }
  [[nodiscard]] TModularLimbs<size_t> Modular() const;

  TBigInteger modulus_;
  Limb negated_inverse_;
  Residue radix_;  // 2^(64 * Size()), whose product with plain limbs is their residue.
  Residue one_;
};

}  // namespace tazmir
