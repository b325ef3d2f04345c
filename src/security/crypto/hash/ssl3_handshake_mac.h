#pragma once

#include "security/crypto/hash/keyed_hash.h"

namespace tazmir {

// The MAC that SSL 3.0 (RFC 6101) puts in Finished and CertificateVerify:
//
//   hash(secret + pad_2 + hash(messages + secret + pad_1))
class TSsl3HandshakeMac final : public TCopyableHash<TSsl3HandshakeMac, TKeyedHashAlgorithm> {
 public:
  // `messages` is a hash of `algorithm`, which is haMD5 or haSHA1. The MAC goes on from a copy of
  // it. An empty secret raises seInvalidInputArgs.
  TSsl3HandshakeMac(TVxHashAlgorithm algorithm, const THashAlgorithm& messages,
                    ByteView master_secret);

  [[nodiscard]] size_t HashSize() const override { return hash_->HashSize(); }
  [[nodiscard]] size_t BlockSize() const override { return hash_->BlockSize(); }
  void Initialize() override { hash_->Initialize(); }

 private:
  void HashCore(ByteView data) override { hash_->TransformBlock(data); }
  TDigest HashFinal() override;

  void FeedSecretAndPad(uint8_t pad);

  TAnyHash hash_;
  size_t pad_size_;
};

// The length of pad_1 and pad_2 for haMD5 or haSHA1. Anything else is an internal error of
// `caller`.
[[nodiscard]] size_t Ssl3PadSize(TVxHashAlgorithm algorithm, std::string_view caller);

}  // namespace tazmir
