/*
 * Multiplies or squares into a buffer of twice the modulus's limbs, then reduces that buffer in
 * place and copies out its low half. The copy goes into a zero-filled element, so the limbs from
 * size_ up stay zero, as addition and comparison over the whole array need. Inversion is a chain
 * of these same two operations.
 */
#include "security/crypto/ec/binary_field.h"

#include <algorithm>
#include <bit>

#include "security/base/error.h"

namespace tazmir {

using Element = TBinaryField::Element;

TBinaryField::TBinaryField(const TBigInteger& poly)
    : modulus_(poly), size_(LimbsForBits(modulus_.Degree())) {
  if (size_ > kMaxFieldLimbs) throw EVxError(TVxErrorCode::seInvalidInputArgs);
}

bool TBinaryField::Contains(const TBigInteger& value) const {
  // The modulus has one bit more than its degree: for degree 233, a value of 233 bits fits and one
  // of 234 does not.
  return !value.IsNegative() && value.BitCount() <= modulus_.Degree();
}

Element TBinaryField::FromInteger(const TBigInteger& value) const {
  if (!Contains(value)) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  Element element;
  std::ranges::copy(value.Limbs(), element.limbs.begin());
  return element;
}

Element TBinaryField::Reduce(LimbSpan wide) const {
  modulus_.Reduce(wide);
  Element element;
  std::ranges::copy(wide.first(size_), element.limbs.begin());
  return element;
}

Element TBinaryField::Multiply(const Element& a, const Element& b) const {
  Wide buffer;
  const LimbSpan product(buffer.data(), 2 * size_);
  GF2MultiplyLimbs(product, Used(a), Used(b));
  return Reduce(product);
}

Element TBinaryField::Square(const Element& a) const {
  Wide buffer;
  const LimbSpan square(buffer.data(), 2 * size_);
  GF2SquareLimbs(square, Used(a));
  return Reduce(square);
}

Element TBinaryField::Invert(const Element& a) const {
  // Itoh and Tsujii: the inverse is the square of a^(2^(m-1) - 1). `power` is a^(2^ones - 1), and
  // `ones` grows to m - 1 along that number's binary digits.
  const size_t target = modulus_.Degree() - 1;
  Element power = a;
  // With m = 7 the target is 6, binary 110. `ones` starts at 1, doubles to 2, gains one for the
  // set bit to make 3, and doubles to 6. The last square then gives a^(2^7 - 2).
  for (auto bit = std::bit_width(target) - 1; bit-- > 0;) {
    const size_t ones = target >> (bit + 1);
    Element shifted = power;
    for (size_t i = 0; i < ones; ++i) shifted = Square(shifted);
    power = Multiply(shifted, power);
    if (target >> bit & 1) power = Multiply(Square(power), a);
  }
  return Square(power);
}

}  // namespace tazmir
