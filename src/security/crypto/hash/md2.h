/*
 * Declares MD2 as a copyable hash whose block buffer, state and checksum advance together, so
 * Initialize resets all three.
 */
#pragma once

#include "security/crypto/hash/block_buffer.h"
#include "security/crypto/hash/hash_algorithm.h"

namespace tazmir {

// MD2 (RFC 1319), for the signatures of very old certificates.
class THash_MD2 final : public TCopyableHash<THash_MD2> {
 public:
  static constexpr size_t kHashSize = 16;
  static constexpr size_t kBlockSize = 16;

  [[nodiscard]] size_t HashSize() const override { return kHashSize; }
  [[nodiscard]] size_t BlockSize() const override { return kBlockSize; }
  void Initialize() override;

 private:
  void HashCore(ByteView data) override;
  TDigest HashFinal() override;

  void Compress(ByteView block);
  void AddToChecksum(ByteView block);

  // The first 16 bytes carry over between blocks and end as the digest; Compress refills the other
  // 32 for each block.
  TSecretArray<uint8_t, 3 * kBlockSize> state_;
  TSecretArray<uint8_t, kBlockSize> checksum_;
  TBlockBuffer<kBlockSize> buffer_;
};

}  // namespace tazmir
