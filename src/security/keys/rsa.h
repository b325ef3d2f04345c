// The bare RSA permutation and its inverse (RFC 8017, section 5). Blocks are big-endian numbers of
// exactly Size() bytes; rsa_padding.h makes them.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "runtime/secure_bytes.h"
#include "security/crypto/bigint/montgomery.h"

namespace tazmir {

// Immutable, and safe across threads.
class TRsaPublicKey {
 public:
  // A peer chooses these numbers, and with them what a signature check costs.
  static constexpr size_t kMaxModulusBits = 16384;
  static constexpr size_t kMaxExponentBits = 256;

  // Raises seBrokenKey unless both are odd and within the limits, and 1 < exponent < modulus.
  TRsaPublicKey(const TBigInteger& modulus, TBigInteger exponent);

  [[nodiscard]] const TBigInteger& Modulus() const { return ring_.Value(); }
  [[nodiscard]] const TBigInteger& Exponent() const { return exponent_; }
  [[nodiscard]] size_t BitCount() const { return Modulus().BitCount(); }
  [[nodiscard]] size_t Size() const { return (BitCount() + 7) / 8; }

  // Nothing unless `block` has the right size and lies below the modulus.
  [[nodiscard]] std::optional<TBytes> Apply(ByteView block) const;

 private:
  friend class TRsaPrivateKey;

  [[nodiscard]] std::optional<TMontgomeryModulus::Residue> ToResidue(ByteView block) const;
  void ToBlock(const TMontgomeryModulus::Residue& value, ByteSpan block) const;

  TMontgomeryModulus ring_;
  TBigInteger exponent_;
};

// Works modulo each prime, on blinded values and in constant time. Safe across threads.
class TRsaPrivateKey {
 public:
  struct Factors {
    TBigInteger p;
    TBigInteger q;
    TBigInteger p_exponent;  // The private exponent modulo p - 1.
    TBigInteger q_exponent;
    TBigInteger q_inverse;  // Modulo p.
  };

  // Raises seBrokenKey unless the factors are those of the modulus.
  TRsaPrivateKey(std::shared_ptr<const TRsaPublicKey> public_key, const Factors& factors);

  // With the exponent 65537. `bit_count` must be a multiple of 64, from 1024 on.
  [[nodiscard]] static std::shared_ptr<const TRsaPrivateKey> Generate(size_t bit_count);

  [[nodiscard]] const std::shared_ptr<const TRsaPublicKey>& PublicKey() const { return public_; }

  // Undoes TRsaPublicKey::Apply. A wrong result would give the primes away, so it is checked, and
  // raises seBrokenKey instead.
  [[nodiscard]] std::optional<TSecureBytes> Apply(ByteView block) const;

 private:
  using Residue = TMontgomeryModulus::Residue;

  // The half of the work that is done modulo one prime.
  class Half {
   public:
    Half(const TBigInteger& prime, const TBigInteger& exponent);

    [[nodiscard]] const TMontgomeryModulus& Ring() const { return ring_; }
    [[nodiscard]] Residue Root(LimbView value, const TBigInteger& public_exponent) const;

   private:
    struct Blinding {
      Residue factor;   // r^e, for a random r.
      Residue remover;  // 1/r.
    };

    [[nodiscard]] Blinding NextBlinding(const TBigInteger& public_exponent) const;

    TMontgomeryModulus ring_;
    TLimbs exponent_;
    mutable std::mutex mutex_;
    mutable std::optional<Blinding> blinding_;
  };

  std::shared_ptr<const TRsaPublicKey> public_;
  Half p_;
  Half q_;
  Residue q_inverse_;  // Modulo p.
  Residue q_value_;    // Modulo the modulus.
};

}  // namespace tazmir
