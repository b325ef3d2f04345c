/*
 * Puts X25519ScalarMult and the Ed25519 functions behind the common engine interface. Keys and
 * points arrive in general types, As takes out the 32-byte form that an operation needs, and
 * results are wrapped again. The class adds no state but its kind, which PublicFromPrivate reads.
 */
#include "security/crypto/ec/x25519_engine.h"

#include "security/base/error.h"

namespace tazmir {

bool TVxECCryptographyX25519::IsEqual(const TVxCustomECCryptography& other) const {
  return dynamic_cast<const TVxECCryptographyX25519*>(&other) != nullptr;
}

TVxCustomECPoint TVxECCryptographyX25519::DecodePoint(ByteView bytes) const {
  // Must come before the load, which reads 32 bytes however short the view is.
  if (bytes.size() != FieldSize()) throw EVxError(TVxErrorCode::seWrongECPointFormat);
  return TVxECPointX25519{LoadUnaligned<Bytes32>(bytes.data())};
}

TBytes TVxECCryptographyX25519::EncodePoint(const TVxCustomECPoint& point) const {
  return ToBytes(As<TVxECPointX25519>(point).Value);
}

TVxECPrivateKey TVxECCryptographyX25519::GeneratePrivateKey(IVxRandom& generator) const {
  T32BytesField key;
  // The 32 random bytes are the key as they stand; no bits are set or cleared here.
  generator.GetBytes(key.Value);
  return key;
}

TVxCustomECPoint TVxECCryptographyX25519::PublicFromPrivate(const TVxECPrivateKey& key) const {
  switch (kind_) {
    case TVxCurveKind::kX25519:
      // An X25519 public key is the base point times the private key, by the same path as any
      // other product.
      return MultiplyPoint(TVxECPointX25519{kX25519BasePoint}, key);
    case TVxCurveKind::kEd25519:
      return TVxECPointX25519{Ed25519PublicKey(As<T32BytesField>(key).Value)};
  }
  // Reached only if kind_ holds neither enumerator.
  throw EVxError(TVxErrorCode::sePreHashTypeNotSupported);
}

TVxCustomECPoint TVxECCryptographyX25519::MultiplyPoint(const TVxCustomECPoint& point,
                                                        const TVxECPrivateKey& scalar) const {
  return TVxECPointX25519{
      X25519ScalarMult(As<T32BytesField>(scalar).Value, As<TVxECPointX25519>(point).Value)};
}

TSecureBytes TVxECCryptographyX25519::SharedSecret(const TVxCustomECPoint& peer,
                                                   const TVxECPrivateKey& key) const {
  Bytes32 u = X25519ScalarMult(As<T32BytesField>(key).Value, As<TVxECPointX25519>(peer).Value);
  TSecureBytes secret(u.begin(), u.end());
  // Bytes32 does not wipe itself, so the stack copy is cleared once the secret has been copied
  // out.
  SecureZero(u.data(), u.size());
  return secret;
}

TBytes TVxECCryptographyX25519::Sign(ByteView data, const TVxECPrivateKey& key,
                                     const TVxCustomECPoint& public_point) const {
  return Ed25519Sign(data, As<T32BytesField>(key).Value, As<TVxECPointX25519>(public_point).Value);
}

bool TVxECCryptographyX25519::Verify(ByteView data, ByteView signature,
                                     const TVxCustomECPoint& public_point) const {
  return Ed25519Verify(data, signature, As<TVxECPointX25519>(public_point).Value);
}

}  // namespace tazmir
