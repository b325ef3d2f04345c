#pragma once

#include "security/crypto/ec/ec_engine.h"

namespace tazmir {

enum class TVxCurveKind : uint8_t { kX25519, kEd25519 };

// The variants of Ed25519. Only the pure one is built, and no operation takes this.
enum class TVxX25519PreHashType { phPure, phHash, phCtx };

// X25519 and Ed25519, on TVxECPointX25519 and T32BytesField.
//
// The kind decides only which public point belongs to a private key: MultiplyPoint is always X25519
// and Sign always Ed25519. Any 32 bytes decode, and a shared secret of all zeros is no error here.
class TVxECCryptographyX25519 final : public TVxCustomECCryptography {
 public:
  explicit TVxECCryptographyX25519(TVxCurveKind kind)
      : TVxCustomECCryptography(sizeof(Bytes32), false), kind_(kind) {}

  [[nodiscard]] TVxCurveKind CurveKind() const { return kind_; }

  size_t GetBitCount() const override { return 8 * FieldSize(); }
  bool IsEqual(const TVxCustomECCryptography& other) const override;
  TVxCustomECPoint DecodePoint(ByteView bytes) const override;
  TBytes EncodePoint(const TVxCustomECPoint& point) const override;
  TVxCustomECPoint PublicFromPrivate(const TVxECPrivateKey& key) const override;
  TVxCustomECPoint MultiplyPoint(const TVxCustomECPoint& point,
                                 const TVxECPrivateKey& scalar) const override;
  TSecureBytes SharedSecret(const TVxCustomECPoint& peer,
                            const TVxECPrivateKey& key) const override;
  TBytes Sign(ByteView data, const TVxECPrivateKey& key,
              const TVxCustomECPoint& public_point) const override;
  bool Verify(ByteView data, ByteView signature,
              const TVxCustomECPoint& public_point) const override;

 private:
  TVxECPrivateKey GeneratePrivateKey(IVxRandom& generator) const override;

  TVxCurveKind kind_;
};

}  // namespace tazmir
