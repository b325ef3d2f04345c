#pragma once

#include "security/crypto/hash/hash_algorithm.h"

namespace tazmir {

// BLAKE2b (RFC 7693). Sizes out of range raise "Invalid input arguments".
class THash_Blake2b final : public TCopyableHash<THash_Blake2b> {
 public:
  static constexpr size_t kMaxSize = 64;  // Of a digest and of a key.
  static constexpr size_t kBlockSize = 128;

  explicit THash_Blake2b(size_t hash_size = kMaxSize) { SetHashSize(hash_size); }

  [[nodiscard]] size_t HashSize() const override { return hash_size_; }
  [[nodiscard]] size_t BlockSize() const override { return kBlockSize; }
  void Initialize() override;

  // From 1 up. Starts a new message.
  void SetHashSize(size_t size);

  // Starts a keyed message; the next one is without a key again. An empty key does nothing.
  void SetKey(ByteView key);

 private:
  void HashCore(ByteView data) override;
  TDigest HashFinal() override;

  // `size` of the block's bytes belong to the message.
  void Compress(const uint8_t* block, size_t size, bool is_last);

  size_t hash_size_ = 0;
  TSecretArray<uint64_t, 8> state_;
  uint64_t compressed_ = 0;
  // The last block is marked as such, so even a full one waits here until more bytes come.
  TSecretArray<uint8_t, kBlockSize> block_;
  size_t held_ = 0;
};

}  // namespace tazmir
