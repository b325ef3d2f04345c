/*
 * Does the bare RSA operations on blocks as long as the modulus, without any padding, and
 * generates keys. The constructors check the numbers, so that the operations can rely on them. A
 * private operation takes the block modulo each prime, raises it there under blinding, joins the
 * two roots and checks the result with the public exponent before it returns anything. Each
 * prime's half keeps a blinding pair that changes with every use, under a mutex.
 */
#include "security/keys/rsa.h"

#include "security/base/error.h"
#include "security/crypto/bytes/random.h"

namespace tazmir {
namespace {

using Residue = TMontgomeryModulus::Residue;

constexpr int64_t kGeneratedExponent = 65537;
constexpr size_t kMinGeneratedBits = 1024;

// Of the Miller-Rabin test. FIPS 186-4, table C.3, asks for 7 or fewer for random candidates.
constexpr int kWitnessCount = 8;

void RequireSoundKey(bool condition) {
  if (!condition) throw EVxError(TVxErrorCode::seBrokenKey);
}

// Called from the initialiser of `ring_`, because Montgomery arithmetic works only with an odd
// modulus.
const TBigInteger& CheckedModulus(const TBigInteger& modulus) {
  RequireSoundKey(modulus.IsOdd() && modulus.BitCount() <= TRsaPublicKey::kMaxModulusBits);
  return modulus;
}

const TRsaPrivateKey::Factors& CheckedFactors(const TRsaPrivateKey::Factors& factors,
                                              const TBigInteger& modulus) {
  const auto& [p, q, p_exponent, q_exponent, q_inverse] = factors;
  RequireSoundKey(p > 1 && p < modulus && q < modulus && p.Multiply(q) == modulus);
  // Only the ranges are checked here. Numbers that do not belong together show up in the last
  // check of TRsaPrivateKey::Apply.
  RequireSoundKey(p_exponent < p && q_exponent < q && q_inverse < p);
  return factors;
}

TBigInteger GeneratePrime(size_t bit_count) {
  for (;;) {
    TBigInteger prime =
        TBigInteger::GenPseudoPrime(static_cast<int>(bit_count), kWitnessCount, DefaultRandom());
    // If the prime less 1 were a multiple of the exponent, the exponent would have no inverse and
    // Generate could not make a private one.
    if (prime.Modulo(kGeneratedExponent) != 1) return prime;
  }
}

}  // namespace

TRsaPublicKey::TRsaPublicKey(const TBigInteger& modulus, TBigInteger exponent)
    : ring_(CheckedModulus(modulus)), exponent_(std::move(exponent)) {
  RequireSoundKey(exponent_.IsOdd() && exponent_ > 1 && exponent_ < modulus &&
                  exponent_.BitCount() <= kMaxExponentBits);
}

std::optional<TBytes> TRsaPublicKey::Apply(ByteView block) const {
  const std::optional<Residue> value = ToResidue(block);
  if (!value) return std::nullopt;
  TBytes result(Size());
  ToBlock(ring_.PublicPower(*value, exponent_), result);
  return result;
}

std::optional<Residue> TRsaPublicKey::ToResidue(ByteView block) const {
  if (block.size() != Size()) return std::nullopt;
  const TBigInteger value = TBigInteger::CreateFromBytes(block);
  // A value from the modulus upwards would act like its remainder, so two different blocks would
  // give one result.
  if (value >= Modulus()) return std::nullopt;
  return ring_.ToResidue(value);
}

// Not by way of an integer, whose length would tell how many zeros a decrypted block starts with.
void TRsaPublicKey::ToBlock(const Residue& value, ByteSpan block) const {
  const TLimbs limbs = ring_.ToLimbs(value);
  // Byte i counts from the least significant end. With limbs of 8 bytes, byte 9 is limb 1 shifted
  // right by 8 bits.
  for (size_t i = 0; i < block.size(); ++i) {
    block[block.size() - 1 - i] =
        static_cast<uint8_t>(limbs[i / sizeof(Limb)] >> i % sizeof(Limb) * 8);
  }
}

// The exponent is padded to the length of the prime, so that its leading zeros do not show in the
// number of limbs.
TRsaPrivateKey::Half::Half(const TBigInteger& prime, const TBigInteger& exponent)
    : ring_(prime), exponent_(exponent.PaddedLimbs(prime.Limbs().size())) {}

// With r the random number behind the pair, the factor is r^e and the remover 1/r. The power of
// value * r^e is the root times r, and the remover takes r away again.
Residue TRsaPrivateKey::Half::Root(LimbView value, const TBigInteger& public_exponent) const {
  const Blinding blinding = NextBlinding(public_exponent);
  const Residue blinded = ring_.Multiply(ring_.ToResidue(value), blinding.factor);
  return ring_.Multiply(ring_.Power(blinded, exponent_), blinding.remover);
}

// An inversion costs as much as the operation itself, so each pair is the square of the last.
TRsaPrivateKey::Half::Blinding TRsaPrivateKey::Half::NextBlinding(
    const TBigInteger& public_exponent) const {
  const std::lock_guard lock(mutex_);
  if (blinding_) {
    // Squaring keeps the pair matched, now for r * r. Both squares are computed from the old pair
    // before it is replaced.
    blinding_ = {ring_.Multiply(blinding_->factor, blinding_->factor),
                 ring_.Multiply(blinding_->remover, blinding_->remover)};
  } else {
    const Residue r = ring_.ToResidue(TBigInteger::RandomBelow(ring_.Value(), DefaultRandom()));
    blinding_ = {ring_.PublicPower(r, public_exponent), ring_.Invert(r)};
  }
  return *blinding_;
}

// CheckedFactors runs in the initialiser of `p_`, before anything is built from the factors, and
// needs `public_` to be initialised by then.
TRsaPrivateKey::TRsaPrivateKey(std::shared_ptr<const TRsaPublicKey> public_key,
                               const Factors& factors)
    : public_(std::move(public_key)),
      p_(CheckedFactors(factors, public_->Modulus()).p, factors.p_exponent),
      q_(factors.q, factors.q_exponent),
      q_inverse_(p_.Ring().ToResidue(factors.q_inverse)),
      q_value_(public_->ring_.ToResidue(factors.q)) {}

std::shared_ptr<const TRsaPrivateKey> TRsaPrivateKey::Generate(size_t bit_count) {
  if (bit_count % 64 != 0 || bit_count < kMinGeneratedBits ||
      bit_count > TRsaPublicKey::kMaxModulusBits)
    throw EVxError(TVxErrorCode::seInvalidInputArgs);

  const TBigInteger p = GeneratePrime(bit_count / 2);
  const TBigInteger q = GeneratePrime(bit_count / 2);
  const TBigInteger e = kGeneratedExponent;
  // The last factor is the inverse of q modulo p by Fermat's little theorem, as q^(p-2). For p = 7
  // and q = 5 it is 3125 mod 7 = 3, and 5 * 3 = 15 leaves 1.
  return std::make_shared<const TRsaPrivateKey>(
      std::make_shared<const TRsaPublicKey>(p.Multiply(q), e),
      Factors{p, q, e.ModInverse(p.Subtract(1)), e.ModInverse(q.Subtract(1)),
              q.ModPow(p.Subtract(2), p)});
}

std::optional<TSecureBytes> TRsaPrivateKey::Apply(ByteView block) const {
  const std::optional<Residue> input = public_->ToResidue(block);
  if (!input) return std::nullopt;
  const TMontgomeryModulus& mod_n = public_->ring_;
  const TMontgomeryModulus& mod_p = p_.Ring();
  const TBigInteger& exponent = public_->Exponent();

  const TLimbs value = mod_n.ToLimbs(*input);
  const Residue root_p = p_.Root(value, exponent);
  const TLimbs root_q = q_.Ring().ToLimbs(q_.Root(value, exponent));

  // Garner's formula: root = root_q + q * ((root_p - root_q) / q mod p).
  const TLimbs multiple =
      mod_p.ToLimbs(mod_p.Multiply(mod_p.Subtract(root_p, mod_p.ToResidue(root_q)), q_inverse_));
  // With p = 7, q = 5, root_p = 3 and root_q = 2, the multiple is (3 - 2) * 3 = 3 and the root 2 +
  // 5 * 3 = 17, which leaves 3 modulo 7 and 2 modulo 5.
  const Residue root =
      mod_n.Add(mod_n.Multiply(mod_n.ToResidue(multiple), q_value_), mod_n.ToResidue(root_q));
  // Must come before the result is written out: a root that is right modulo only one of the primes
  // would let whoever sees it factor the modulus.
  RequireSoundKey(mod_n.PublicPower(root, exponent) == *input);

  TSecureBytes result(block.size());
  public_->ToBlock(root, result);
  return result;
}

}  // namespace tazmir
