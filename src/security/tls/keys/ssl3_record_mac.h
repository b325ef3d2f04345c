#pragma once

#include "security/crypto/hash/keyed_hash.h"

namespace tazmir {

// The record MAC of SSL 3.0 (RFC 6101):
//
//   hash(secret + pad_2 + hash(secret + pad_1 + data))
class TSsl3RecordMAC final : public TCopyableHash<TSsl3RecordMAC, TKeyedHashAlgorithm> {
 public:
  // `algorithm` is haMD5 or haSHA1. An empty secret raises seInvalidInputArgs.
  TSsl3RecordMAC(TVxHashAlgorithm algorithm, ByteView secret);

  [[nodiscard]] size_t HashSize() const override { return hash_->HashSize(); }
  [[nodiscard]] size_t BlockSize() const override { return hash_->BlockSize(); }
  void Initialize() override;

  // How many bytes the inner hash has taken before the data.
  [[nodiscard]] size_t PrefixSize() const { return Key().size() + pad_size_; }

 private:
  void HashCore(ByteView data) override { hash_->TransformBlock(data); }
  TDigest HashFinal() override;

  void StartWithPad(uint8_t pad);

  size_t pad_size_;
  TAnyHash hash_;
};

}  // namespace tazmir
