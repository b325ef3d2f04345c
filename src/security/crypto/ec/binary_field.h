#pragma once

#include <array>

#include "security/crypto/bigint/gf2.h"
#include "security/crypto/ec/curve_group.h"

namespace tazmir {

// GF(2^m) in a polynomial basis. The arithmetic runs in constant time and allocates nothing.
// Immutable.
class TBinaryField {
 public:
  struct Element {
    std::array<Limb, kMaxFieldLimbs> limbs{};

    friend Element operator+(Element a, const Element& b) {
      for (size_t i = 0; i < kMaxFieldLimbs; ++i) a.limbs[i] ^= b.limbs[i];
      return a;
    }
    bool operator==(const Element&) const = default;  // For public values.
  };

  // Raises seInvalidInputArgs unless `poly` is a trinomial or pentanomial that fits an element.
  explicit TBinaryField(const TBigInteger& poly);

  [[nodiscard]] bool Contains(const TBigInteger& value) const;

  // Raises seInvalidInputArgs unless the field contains the value.
  [[nodiscard]] Element FromInteger(const TBigInteger& value) const;

  [[nodiscard]] Element Multiply(const Element& a, const Element& b) const;
  [[nodiscard]] Element Square(const Element& a) const;
  [[nodiscard]] Element Invert(const Element& a) const;  // Zero gives zero.

 private:
  using Wide = std::array<Limb, 2 * kMaxFieldLimbs>;

  [[nodiscard]] LimbView Used(const Element& a) const { return LimbView(a.limbs).first(size_); }
  [[nodiscard]] Element Reduce(LimbSpan wide) const;

  TGF2Modulus modulus_;
  size_t size_;
};

}  // namespace tazmir
