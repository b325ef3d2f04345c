#pragma once

#include "security/crypto/hash/keyed_hash.h"

namespace tazmir {

// HMAC (RFC 2104). One object serves any number of messages, without hashing the key again and
// without allocating:
//
//   THMAC mac(NewHash<THash_SHA2_256>, key);
//   const TDigest tag = mac.ComputeHash(message);
class THMAC final : public TCopyableHash<THMAC, TKeyedHashAlgorithm> {
 public:
  // The key has any length. A null class raises "Invalid input arguments".
  THMAC(THashAlgorithmClass hash_class, ByteView key);

  [[nodiscard]] size_t HashSize() const override { return running_->HashSize(); }
  [[nodiscard]] size_t BlockSize() const override { return running_->BlockSize(); }
  void Initialize() override { running_ = inner_start_; }

 private:
  void HashCore(ByteView data) override { running_->TransformBlock(data); }
  TDigest HashFinal() override;

  // Each has been fed its padded key and nothing else.
  TAnyHash inner_start_;
  TAnyHash outer_start_;
  TAnyHash running_;
};

}  // namespace tazmir
