#pragma once

#include <memory>
#include <optional>

#include "security/crypto/bigint/montgomery.h"
#include "security/crypto/ec/curve_group.h"
#include "security/crypto/ec/ec_engine.h"
#include "security/crypto/registry/named_curves.h"

namespace tazmir {

// ECDH and ECDSA as in SEC 1, on TVxECPointBI and TBigInteger.
//
// A point is encoded as 04, X and Y, or as a lone 00 for infinity; compressed points are refused.
// Infinity raises seInvalidInputArgs as an operand and sePointInfinitive as a product. A signature
// is a DER SEQUENCE of two INTEGERs in their shortest form, and Verify raises seWrongDataFormat for
// anything else; a negative one is merely false.
class TVxECCryptographyBI : public TVxCustomECCryptography {
 public:
  [[nodiscard]] const TVxECDomain& Domain() const { return domain_; }
  [[nodiscard]] const TCurveGroup& Group() const { return *group_; }

  // Uniform in [1, order).
  [[nodiscard]] TBigInteger GenerateRandomScalar(IVxRandom& generator = DefaultRandom()) const;

  // Sign, for known-answer tests: a nonce that is guessed or used twice gives the key away. Nothing
  // if this nonce makes r or s zero.
  [[nodiscard]] std::optional<TBytes> SignWithNonce(ByteView hash, const TBigInteger& key,
                                                    const TBigInteger& nonce) const;

  size_t GetBitCount() const override { return domain_.P.BitCount(); }
  bool IsEqual(const TVxCustomECCryptography& other) const override;
  TVxCustomECPoint DecodePoint(ByteView bytes) const override;
  TBytes EncodePoint(const TVxCustomECPoint& point) const override;
  TVxCustomECPoint PublicFromPrivate(const TVxECPrivateKey& key) const override;
  TVxCustomECPoint MultiplyPoint(const TVxCustomECPoint& point,
                                 const TVxECPrivateKey& scalar) const override;
  TSecureBytes SharedSecret(const TVxCustomECPoint& peer,
                            const TVxECPrivateKey& key) const override;
  TBytes Sign(ByteView hash, const TVxECPrivateKey& key, const TVxCustomECPoint&) const override;
  bool Verify(ByteView hash, ByteView signature,
              const TVxCustomECPoint& public_point) const override;

 protected:
  // Raises seECCryptographyNotInitialized without a P, and seWrongEllipticCurvesParameters if the
  // base point is not on the curve.
  TVxECCryptographyBI(TVxECEngineKind kind, TVxECDomain domain, bool is_named_curve);
  explicit TVxECCryptographyBI(const TNamedCurve& curve);

 private:
  TVxECPrivateKey GeneratePrivateKey(IVxRandom& generator) const override;

  [[nodiscard]] static const TVxECPointBI& FinitePoint(const TVxCustomECPoint& point);
  [[nodiscard]] bool IsInSubgroup(const TVxECPointBI& point) const;
  [[nodiscard]] TLimbs FixedWidth(const TBigInteger& scalar) const;
  [[nodiscard]] TMontgomeryModulus::Residue HashToScalar(ByteView hash) const;

  TVxECEngineKind kind_;
  TVxECDomain domain_;
  std::unique_ptr<const TCurveGroup> group_;
  TMontgomeryModulus scalars_;
};

// A curve over a prime field.
class TVxECCryptographyFp final : public TVxECCryptographyBI {
 public:
  explicit TVxECCryptographyFp(const TNamedCurve& curve) : TVxECCryptographyBI(curve) {}
  explicit TVxECCryptographyFp(TVxECDomain domain)
      : TVxECCryptographyBI(TVxECEngineKind::kFp, std::move(domain), false) {}
};

// A curve over GF(2^m).
class TVxECCryptographyF2m final : public TVxECCryptographyBI {
 public:
  explicit TVxECCryptographyF2m(const TNamedCurve& curve) : TVxECCryptographyBI(curve) {}
  explicit TVxECCryptographyF2m(TVxECDomain domain)
      : TVxECCryptographyBI(TVxECEngineKind::kF2m, std::move(domain), false) {}
};

}  // namespace tazmir
