#pragma once

#include <optional>

#include "security/crypto/bytes/random.h"
#include "security/crypto/ec/ec_values.h"
#include "security/crypto/registry/algorithms.h"

namespace tazmir {

class TVxCustomECCryptography;

// The elliptic-curve part of a key.
struct TVxECKeyData {
  TVxECName Curve{};
  const TVxCustomECCryptography* Engine = nullptr;  // Not owned.
  TVxCustomECPoint PublicPoint;
  std::optional<TVxECPrivateKey> PrivateKey;
};

// The operations of one elliptic curve. An engine is immutable and safe across threads; keys share
// those of named_engines.h.
//
// Errors are EVxError. A point or key of the other family raises seInvalidInputArgs. Only points
// that DecodePoint or the engine itself made are known to be on the curve.
class TVxCustomECCryptography {
 public:
  TVxCustomECCryptography(const TVxCustomECCryptography&) = delete;
  TVxCustomECCryptography& operator=(const TVxCustomECCryptography&) = delete;
  virtual ~TVxCustomECCryptography() = default;

  [[nodiscard]] bool IsNamedCurve() const { return is_named_curve_; }
  [[nodiscard]] size_t FieldSize() const { return field_size_; }  // The bytes of one coordinate.
  [[nodiscard]] virtual size_t GetBitCount() const = 0;

  // Whether the curves are the same, however they were given. X25519 equals Ed25519.
  [[nodiscard]] virtual bool IsEqual(const TVxCustomECCryptography& other) const = 0;

  // Big-endian, filled up to FieldSize() if it is shorter.
  [[nodiscard]] TBytes BigIntToFieldBytes(const TBigInteger& value) const;

  // Raises seWrongECPointFormat.
  [[nodiscard]] virtual TVxCustomECPoint DecodePoint(ByteView bytes) const = 0;
  [[nodiscard]] virtual TBytes EncodePoint(const TVxCustomECPoint& point) const = 0;

  // Sets the PrivateKey and the PublicPoint.
  void GenerateKeyPair(TVxECKeyData& key, IVxRandom& generator = DefaultRandom()) const;
  [[nodiscard]] virtual TVxCustomECPoint PublicFromPrivate(const TVxECPrivateKey& key) const = 0;

  [[nodiscard]] virtual TVxCustomECPoint MultiplyPoint(const TVxCustomECPoint& point,
                                                       const TVxECPrivateKey& scalar) const = 0;

  // The first coordinate of MultiplyPoint in FieldSize() bytes: the result of a key agreement.
  [[nodiscard]] virtual TSecureBytes SharedSecret(const TVxCustomECPoint& peer,
                                                  const TVxECPrivateKey& key) const = 0;

  // `data` is the hash for ECDSA, and the whole message for Ed25519.
  [[nodiscard]] virtual TBytes Sign(ByteView data, const TVxECPrivateKey& key,
                                    const TVxCustomECPoint& public_point) const = 0;
  [[nodiscard]] virtual bool Verify(ByteView data, ByteView signature,
                                    const TVxCustomECPoint& public_point) const = 0;

 protected:
  TVxCustomECCryptography(size_t field_size, bool is_named_curve)
      : field_size_(field_size), is_named_curve_(is_named_curve) {}

  template <class Wanted, class Either>
  [[nodiscard]] static const Wanted& As(const Either& value) {
    if (!std::holds_alternative<Wanted>(value)) RaiseInvalidArguments();
    return std::get<Wanted>(value);
  }

  [[noreturn]] static void RaiseInvalidArguments();

 private:
  [[nodiscard]] virtual TVxECPrivateKey GeneratePrivateKey(IVxRandom& generator) const = 0;

  size_t field_size_;
  bool is_named_curve_;
};

}  // namespace tazmir
