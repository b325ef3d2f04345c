/*
 * Computes modulo an odd prime p on elements stored as value * R mod p, where R is 2^(N *
 * kLimbBits). FromInteger enters this form and ToLimbs leaves it. A product is formed at double
 * width and then reduced, which also divides by R, so that the result is in the same form again.
 * The constants made at construction serve all later operations.
 */
#pragma once

#include <algorithm>
#include <array>

#include "security/crypto/bigint/big_integer.h"
#include "security/crypto/bigint/limb_arithmetic.h"

namespace tazmir {

// GF(p) for an odd prime of at most N limbs, in Montgomery's form. The arithmetic runs in constant
// time and allocates nothing. Immutable.
template <size_t N>
class TPrimeField {
 public:
  using Element = std::array<Limb, N>;

  // Members are initialized in the order of their declaration: negated_inverse_ reads limbs_, and
  // FromInteger needs prime_ to make one_.
  explicit TPrimeField(const TBigInteger& prime)
      : prime_(prime),
        limbs_(Pad(prime)),
        inverting_exponent_(Pad(prime.Subtract(2))),
        negated_inverse_(NegatedInverse(limbs_[0])),
        one_(FromInteger(1)) {}

  [[nodiscard]] const TBigInteger& Prime() const { return prime_; }
  [[nodiscard]] const Element& One() const { return one_; }

  // For public values.
  [[nodiscard]] Element FromInteger(const TBigInteger& value) const {
    // If p were 7 and R 16, 3 would be stored as 48 mod 7 = 6.
    return Pad(value.ShiftLeft(N * kLimbBits).Modulo(prime_));
  }

  [[nodiscard]] TLimbs ToLimbs(const Element& value) const {
    // This is the plain number 1, not One(), so the reduction's division by R is left over and
    // strips the factor.
    const Element plain = Multiply(value, {1});
    return {plain.begin(), plain.end()};
  }

  [[nodiscard, gnu::flatten]] Element Add(const Element& a, const Element& b) const {
    Element sum;
    Modular().Add(sum.data(), a.data(), b.data());
    return sum;
  }

  [[nodiscard, gnu::flatten]] Element Subtract(const Element& a, const Element& b) const {
    Element difference;
    Modular().Subtract(difference.data(), a.data(), b.data());
    return difference;
  }

  [[nodiscard, gnu::flatten]] Element Multiply(const Element& a, const Element& b) const {
    std::array<Limb, 2 * N> wide;
    MultiplyLimbs(wide.data(), a.data(), b.data(), FixedSize<N>());
    Element product;
    Modular().Reduce(product.data(), wide.data());
    return product;
  }

  [[nodiscard, gnu::flatten]] Element Square(const Element& a) const {
    std::array<Limb, 2 * N> wide;
    SquareLimbs(wide.data(), a.data(), FixedSize<N>());
    Element square;
    Modular().Reduce(square.data(), wide.data());
    return square;
  }
  [[nodiscard]] Element Twice(const Element& a) const { return Add(a, a); }
  [[nodiscard]] Element Thrice(const Element& a) const { return Add(Twice(a), a); }

  // By Fermat's little theorem, whose exponent is public. Zero gives zero.
  [[nodiscard]] Element Invert(const Element& value) const {
    std::array<Element, kWindowValues> powers = {one_};
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = Multiply(powers[i - 1], value);
    Element result = one_;
    // Digits go from the highest to the lowest. With four-bit windows and p = 23, the exponent 21
    // has the digits 1 and 5: the result is first value, then value^16 * value^5.
    for (size_t window = N * kWindowsPerLimb; window-- > 0;) {
      for (size_t i = 0; i < kWindowBits; ++i) result = Square(result);
      const Limb digit = WindowAt(inverting_exponent_, window);
      if (digit != 0) result = Multiply(result, powers[digit]);
    }
    return result;
  }

 private:
  static Element Pad(const TBigInteger& value) {
    Element padded{};
    // The copy has no bound of its own, so a value must have at most N limbs. The modulo in
    // FromInteger sees to that.
    std::ranges::copy(value.Limbs(), padded.begin());
    return padded;
  }

  TModularLimbs<FixedSize<N>> Modular() const { return {limbs_.data(), negated_inverse_, {}}; }

  TBigInteger prime_;
  Element limbs_;
  Element inverting_exponent_;
  // Taken from the lowest limb alone. It exists because p is odd: an even number has no inverse
  // modulo a power of two.
  Limb negated_inverse_;
  Element one_;
};

}  // namespace tazmir
