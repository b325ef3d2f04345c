#pragma once

#include <string_view>

#include "runtime/secure_bytes.h"
#include "security/keys/key_material.h"
#include "security/keys/padding_mode.h"
#include "security/keys/storage_item.h"

namespace tazmir {

class TStream;

// A public key, or a key pair. Any number of threads may use the const operations of one key.
//
// Errors are EVxError, and seKeyNotReady for an empty key. An operation that fails changes nothing.
// The key of a certificate can gain or lose its private part, but whatever would give it another
// public part raises seCertKeyCannotBeChanged.
class TVxKey final : public TVxStorageItem {
 public:
  TVxKey() = default;

  // A copy belongs to no certificate.
  TVxKey(const TVxKey& source) : TVxStorageItem(source), material_(source.material_) {}
  TVxKey& operator=(const TVxKey& source);

  // --- Making a key

  // PKCS #1, SEC 1, PKCS #8 or SubjectPublicKeyInfo, as DER or as the first such block of a PEM
  // text. An encrypted key raises seUnsupportedKeyEncryption, whatever the password.
  void Load(ByteView data);
  void LoadFromStream(TStream& stream, std::string_view password = {});

  void GenerateEC(TVxECName curve);
  void GenerateRSA(size_t bit_count);  // A multiple of 64, from 1024 on.

  // Takes everything but the name.
  void Assign(const TVxKey& source);

  // --- What it is

  [[nodiscard]] bool GetReady() const override { return GetKind() != TVxKeyKind::kNone; }
  [[nodiscard]] TVxKeyKind GetKind() const { return material_.kind; }

  // Raises seInvalidPublicKeyAlgorithm for kUnknown.
  [[nodiscard]] TVxAsymmetricAlgorithm GetAlgorithm() const;

  // Of the modulus or the field; 0 for kNone and kUnknown.
  [[nodiscard]] size_t GetBitCount() const;
  [[nodiscard]] bool GetIsPrivate() const;

  // These raise seBadKeyAlgorithm for a key of another algorithm. An Ed25519 key has the curve
  // x25519.
  [[nodiscard]] const TVxECKeyData& GetECData() const;
  [[nodiscard]] const TRsaPublicKey& GetRSAData() const;

  // --- Signatures
  //
  // Sign and VerifySign hash the data first. With haNone it is the digest already, and RSA wraps it
  // in no DigestInfo. Ed25519 signs the whole data whatever `hash` is, and never a digest.
  //
  // `padding` counts for RSA alone, and must be pmPKCS1 or pmPSS. Signing raises seCannotSignData
  // without a private part. Verifying answers false for all that is not a good signature.

  // Whether keys like this one make such signatures, and it is long enough for them.
  [[nodiscard]] bool SupportsSignature(TVxHashAlgorithm hash, TVxPaddingMode padding,
                                       const TVxPSSParameters& pss = {}) const;

  [[nodiscard]] TBytes Sign(ByteView data, TVxHashAlgorithm hash, TVxPaddingMode padding,
                            const TVxPSSParameters& pss = {}) const;
  [[nodiscard]] TBytes SignHash(ByteView digest, TVxHashAlgorithm hash, TVxPaddingMode padding,
                                const TVxPSSParameters& pss = {}) const;
  [[nodiscard]] bool VerifySign(ByteView data, ByteView signature, TVxHashAlgorithm hash,
                                TVxPaddingMode padding, const TVxPSSParameters& pss = {}) const;
  [[nodiscard]] bool VerifyHashSign(ByteView digest, ByteView signature, TVxHashAlgorithm hash,
                                    TVxPaddingMode padding, const TVxPSSParameters& pss = {}) const;

  // --- Encryption, for kRsa keys. Any padding but pmPKCS2 raises seImproperPaddingMode.

  [[nodiscard]] TBytes Encrypt(ByteView data, TVxPaddingMode padding) const;

  // Raises seIPCorruptData for a malformed block. Whoever can tell that from success can decrypt
  // anything, so this is not for what a peer sent.
  [[nodiscard]] TSecureBytes Decrypt(ByteView data, TVxPaddingMode padding) const;

  // For what a peer sent. Overwrites `message`, which the caller has filled with random bytes, if
  // `data` holds a well-formed pmPKCS2 block of exactly that many bytes. Nothing in `data` makes it
  // raise, and its time does not tell which happened.
  void DecryptOrKeep(ByteView data, ByteSpan message) const;

  // --- Agreement

  // With the point that a peer sent. Raises seWrongECPointFormat unless it is a finite point of
  // this key's curve. The all-zero result of X25519 is for the caller to refuse.
  [[nodiscard]] TSecureBytes SharedSecret(ByteView peer_point) const;

 private:
  friend class TVxCertificate;

  void Become(TKeyMaterial material);

  TKeyMaterial material_;
  bool belongs_to_certificate_ = false;
};

}  // namespace tazmir
