#pragma once

#include "runtime/bytes.h"
#include "security/crypto/bytes/secret_array.h"

namespace tazmir {

// The universal hash of GCM (SP 800-38D) under one key. The caller holds the running value.
class TGhash {
 public:
  using Block = std::array<uint8_t, 16>;

  // A block read as a big-endian number: the top bit is the coefficient of x^0.
  using Element = unsigned __int128;

  explicit TGhash(const Block& key);

  // Absorbs `data`, zero-filled to whole blocks.
  void Update(Block& hash, ByteView data) const;

  // Absorbs the closing block of two sizes, which are given in bytes.
  void UpdateWithSizes(Block& hash, uint64_t first_size, uint64_t second_size) const;

 private:
  void UpdatePortably(Block& hash, ByteView blocks) const;

  bool uses_pclmul_;
  // With PCLMULQDQ the powers of the key, else its products with the 16 polynomials of four bits.
  TSecretArray<Element, 16> table_;
};

}  // namespace tazmir
