// The modular arithmetic of TBigInteger.
#include <utility>

#include "security/base/error.h"
#include "security/crypto/bigint/big_integer.h"
#include "security/crypto/bigint/montgomery.h"

namespace tazmir {
namespace {

TBigInteger PowerByDivision(const TBigInteger& base, const TBigInteger& exponent,
                            const TBigInteger& modulus) {
  // Square and multiply from the top bit. For exponent 5, binary 101, the result goes from 1 to
  // base, base^2, then base^4 * base. An exponent of zero runs no round.
  TBigInteger result = 1;
  for (size_t bit = exponent.BitCount(); bit-- > 0;) {
    result = result.ModMul(result, modulus);
    if (exponent.TestBit(bit)) result = result.ModMul(base, modulus);
  }
  return result;
}

}  // namespace

void TBigInteger::PrepareBarrett() {
  if (IsZero()) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  // Montgomery's form exists only for odd moduli, so an even one is left unprepared and ModPow
  // divides instead. The sign is dropped because TMontgomeryModulus refuses negative numbers.
  if (IsOdd() && !prepared_) prepared_ = std::make_shared<TMontgomeryModulus>(Abs());
}

TBigInteger TBigInteger::ModMul(const TBigInteger& b, const TBigInteger& modulus) const {
  return Multiply(b).Modulo(modulus);
}

TBigInteger TBigInteger::ModPow(const TBigInteger& exponent, const TBigInteger& modulus) const {
  if (negative_ || exponent.negative_) throw EVxError(TVxErrorCode::seNotPositiveExponents);
  if (!modulus.IsOdd()) return PowerByDivision(Modulo(modulus), exponent, modulus);
  if (exponent.IsZero()) return 1;

  // The argument is const, so the preparation is done on a copy.
  TBigInteger prepared = modulus;
  prepared.PrepareBarrett();
  const TMontgomeryModulus& ring = *prepared.prepared_;
  return ring.ToInteger(ring.Power(ring.ToResidue(*this), exponent.limbs_));
}

TBigInteger TBigInteger::ModInverse(const TBigInteger& modulus) const {
  if (modulus.IsZero()) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  if (*this == 1) return 1;

  // Euclid's algorithm. Modulo `modulus`, x is x_factor times this value, and y likewise.
  TBigInteger x = modulus.Abs();
  TBigInteger y = Modulo(modulus);
  TBigInteger x_factor = 0;
  TBigInteger y_factor = 1;
  // For 3 modulo 7, (x, y) runs (7, 3), (3, 1), (1, 0) and x_factor runs 0, 1, -2. The last stands
  // for 5, and 3 * 5 = 15 is 1 modulo 7.
  while (!y.IsZero()) {
    auto [quotient, remainder] = x.DivideWithRemainder(y);
    x = std::exchange(y, std::move(remainder));
    x_factor = std::exchange(y_factor, x_factor.Subtract(quotient.Multiply(y_factor)));
  }
  // x is now the greatest common divisor. Zero needs its own test, because modulo 1 it would reach
  // a divisor of 1.
  if (x != 1 || IsZero()) throw EVxError(TVxErrorCode::seValueHasNoInverse);
  return x_factor.Modulo(modulus);
}

TBigInteger TBigInteger::Gcd(const TBigInteger& b) const {
  // If the first number is the smaller, the first step merely swaps the two. Gcd with zero gives
  // the other magnitude, and two zeros give zero.
  TBigInteger x = Abs();
  TBigInteger y = b.Abs();
  while (!y.IsZero()) x = std::exchange(y, x.Modulo(y));
  return x;
}

}  // namespace tazmir
