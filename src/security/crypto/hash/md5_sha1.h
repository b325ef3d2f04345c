#pragma once

#include "security/crypto/hash/md4_family.h"

namespace tazmir {

// MD5 followed by SHA-1 of the same message: what SSL 3.0, TLS 1.0 and TLS 1.1 sign.
class TMD5SHA1CryptoServiceProvider final : public TCopyableHash<TMD5SHA1CryptoServiceProvider> {
 public:
  static constexpr size_t kHashSize = THash_MD5::kHashSize + THash_SHA1::kHashSize;

  [[nodiscard]] size_t HashSize() const override { return kHashSize; }
  [[nodiscard]] size_t BlockSize() const override { return md5_.BlockSize(); }
  void Initialize() override;

  // When false, each half is a TSsl3HandshakeMac under the master secret. Both settings count only
  // when a message is finished.
  [[nodiscard]] bool TLSMode() const { return tls_mode_; }
  void SetTLSMode(bool tls_mode) { tls_mode_ = tls_mode; }
  void SetMasterSecret(ByteView secret) { master_secret_.assign(secret.begin(), secret.end()); }

 private:
  void HashCore(ByteView data) override;
  TDigest HashFinal() override;

  TDigest FinishHalf(TVxHashAlgorithm algorithm, THashAlgorithm& hash) const;

  THash_MD5 md5_;
  THash_SHA1 sha1_;
  bool tls_mode_ = true;
  TSecureBytes master_secret_;
};

}  // namespace tazmir
