#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dataaccess/recordset/value_encryptor.h"
#include "runtime/secure_bytes.h"

namespace tazmir {

class TDigest;
class TSymmetricAlgorithm;

enum class TCREncDataHeader { ehTagAndHash, ehTag, ehNone };
enum class TCREncryptionAlgorithm {
  eaTripleDES,
  eaBlowfish,
  eaAES128,
  eaAES192,
  eaAES256,
  eaCast128,
  eaRC4
};
enum class TCRHashAlgorithm { haSHA1, haMD5, haSHA2_256, haSHA2_512 };
enum class TCRInvalidHashAction { ihFail, ihSkipData, ihIgnoreError };

class EInvalidEncData : public Throwable<EInvalidEncData> {
 public:
  EInvalidEncData() : Throwable("Encrypted data is corrupt") {}
};

class EInvalidHash : public Throwable<EInvalidHash> {
 public:
  EInvalidHash() : Throwable("Encrypted data is corrupt - Invalid hash") {}
};

// Encrypts field values for storage, in CBC mode. Text fields hold the result as hexadecimal text.
//
// With ehNone that is just the value under a zero IV. Otherwise it is an envelope:
//
//   tag (16) | IV (8) | encrypted: marker (4), length (4), value, random fill | digest of the value
//
// The digest, which only ehTagAndHash has, is not keyed and not encrypted: it finds damage and a
// wrong key, but lets a guess of the value be confirmed. Not thread-safe.
class TCREncryptor final : public IValueEncryptor {
 public:
  TCREncryptor();
  ~TCREncryptor() override;

  TCREncDataHeader DataHeader = TCREncDataHeader::ehTagAndHash;
  TCRHashAlgorithm HashAlgorithm = TCRHashAlgorithm::haSHA1;
  TCRInvalidHashAction InvalidHashAction = TCRInvalidHashAction::ihFail;

  [[nodiscard]] TCREncryptionAlgorithm EncryptionAlgorithm() const { return algorithm_; }
  void SetEncryptionAlgorithm(TCREncryptionAlgorithm algorithm);

  // Each replaces the other, and raises at once when it leaves no usable key.
  [[nodiscard]] std::string Password() const { return std::string(AsText(password_)); }
  void SetPassword(std::string_view password);
  void SetKey(ByteView key);

  // The password in a form that only keeps it from being read at a glance.
  [[nodiscard]] std::string EncryptedPassword() const;
  void SetEncryptedPassword(std::string_view text);

  // Makes the cipher ready for a value, or raises.
  void CheckCipher();

  [[nodiscard]] TBytes EncryptBuffer(ByteView value);

  // A dtBlob can be decrypted, but is encrypted as dtBytes. A failure leaves the value as it was.
  [[nodiscard]] Variant EncryptValue(ByteView value, TDataType kind) override;
  [[nodiscard]] TDecryptedValue DecryptValue(ByteSpan value, TDataType kind) override;

 private:
  TSecureBytes KeyFromPassword() const;
  TDigest DigestOf(ByteView value) const;
  size_t DigestSize() const;
  TDecryptedValue OpenEnvelope(TSecureBytes envelope, bool zero_filled, ByteSpan dest);

  TCREncryptionAlgorithm algorithm_ = TCREncryptionAlgorithm::eaBlowfish;
  TSecureBytes password_;
  TSecureBytes key_;
  std::unique_ptr<TSymmetricAlgorithm> cipher_;  // Null until it has a key.
};

}  // namespace tazmir
