// Random values of TBigInteger, and primes.
#include <algorithm>
#include <array>

#include "security/base/error.h"
#include "security/crypto/bigint/big_integer.h"
#include "security/crypto/bigint/montgomery.h"
#include "security/crypto/bytes/random.h"

namespace tazmir {
namespace {

// A sieve run by the compiler. The array must have exactly as many places as there are primes
// below 2000: one more prime would not compile, and a spare place would stay 0 and fail the
// assertion.
constexpr auto kSmallPrimes = [] {
  std::array<bool, 2000> composite{};
  std::array<uint16_t, 303> primes{};
  size_t count = 0;
  for (uint16_t n = 2; n < composite.size(); ++n) {
    if (composite[n]) continue;
    primes[count++] = n;
    for (size_t multiple = n; multiple < composite.size(); multiple += n)
      composite[multiple] = true;
  }
  return primes;
}();
static_assert(kSmallPrimes.back() == 1999);

TLimbs RandomLimbs(size_t bits, IVxRandom& generator) {
  TLimbs limbs(LimbsForBits(bits));
  generator.GetBytes({reinterpret_cast<uint8_t*>(limbs.data()), (bits + 7) / 8});
  // Clears the excess bits of the last byte drawn. For 13 bits, 2 bytes are drawn and the shift by
  // 51 leaves a mask of 13 ones.
  limbs.back() &= ~Limb{0} >> (limbs.size() * kLimbBits - bits);
  return limbs;
}

void SetLimbBit(LimbSpan limbs, size_t index) {
  limbs[index / kLimbBits] |= Limb{1} << index % kLimbBits;
}

}  // namespace

void TBigInteger::GenRandomBits(int bits, IVxRandom& generator) {
  if (bits < 1) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  TLimbs limbs = RandomLimbs(bits, generator);
  SetLimbBit(limbs, bits - 1);
  // With its two top bits set, a number is at least 3/4 of 2^bits, so the product of two such
  // numbers is at least 9/16 of 2^(2 * bits) and has the full double length.
  if (bits % 32 == 0) SetLimbBit(limbs, bits - 2);
  *this = {std::move(limbs), false};
}

TBigInteger TBigInteger::RandomBelow(const TBigInteger& limit, IVxRandom& generator) {
  if (limit < 2) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  while (true) {
    TBigInteger value(RandomLimbs(limit.BitCount(), generator), false);
    // Values out of range are drawn again rather than reduced, which would favour some results.
    // The range is 1 to limit - 1.
    if (!value.IsZero() && value < limit) return value;
  }
}

TBigInteger TBigInteger::GenPseudoPrime(int bits, int confidence, IVxRandom& generator) {
  if (bits < 2) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  TBigInteger candidate;
  do {
    candidate.GenRandomBits(bits, generator);
    // Makes the candidate odd. With 2 bits this leaves only 3.
    SetLimbBit(candidate.limbs_, 0);
  } while (!candidate.IsProbablePrime(confidence));
  return candidate;
}

bool TBigInteger::IsProbablePrime(int confidence) const {
  const TBigInteger n = Abs();
  // The test p < n lets the small primes themselves pass. Zero and one pass too, and are turned
  // down by RabinMillerTest.
  const auto is_proper_factor = [&](const TBigInteger& p) { return p < n && n.Modulo(p).IsZero(); };
  return std::ranges::none_of(kSmallPrimes, is_proper_factor) && RabinMillerTest(confidence);
}

bool TBigInteger::RabinMillerTest(int confidence) const {
  const TBigInteger n = Abs();
  if (n < 4) return n >= 2;
  if (!n.IsOdd()) return false;

  // n - 1 = odd_part * 2^twos
  size_t twos = 1;
  while (!n.TestBit(twos)) ++twos;
  // n is odd, so n - 1 differs only in bit 0, which the shift drops. For 13, binary 1101, twos is
  // 2 and odd_part is 3.
  const TBigInteger odd_part = n.ShiftRight(twos);

  const TMontgomeryModulus ring(n);
  const auto one = ring.ToResidue(1);
  const auto minus_one = ring.ToResidue(-1);
  // For 13 and witness 2, the power is 2^3 = 8, and its square 64 is -1 modulo 13, so nothing is
  // proved. A prime cannot reach 1 by squaring anything but 1 or -1.
  const auto proves_composite = [&](const TBigInteger& witness) {
    auto power = ring.Power(ring.ToResidue(witness), odd_part.Limbs());
    if (power == one) return false;
    for (size_t i = 1; i < twos && power != minus_one; ++i) power = ring.Multiply(power, power);
    return power != minus_one;
  };

  for (int round = 0; round < confidence; ++round) {
    // Witnesses lie between 2 and n - 2, because 1 and -1 would prove nothing. A composite
    // survives a round with a chance of at most 1/4.
    if (proves_composite(RandomBelow(n.Subtract(2), DefaultRandom()).Add(1))) return false;
  }
  return true;
}

}  // namespace tazmir
