#pragma once

#include "security/crypto/cipher/symmetric_algorithm.h"

namespace tazmir {

// CAST-128 (RFC 2144) with keys of 5 to 16 bytes.
class TCipher_Cast128 final : public TSymmetricAlgorithm {
 public:
  TCipher_Cast128() : TSymmetricAlgorithm({"TCipher_Cast128", 8, {40, 128, 8}}) {}

 private:
  void InitKey(ByteView key) override;
  void WipeKey() override { subkeys_.Wipe(); }
  void EncryptBlocks(ByteSpan blocks) override;
  void DecryptBlocks(ByteSpan blocks) override;

  [[nodiscard]] uint32_t RoundFunction(size_t round, uint32_t half) const;

  TSecretArray<uint32_t, 32> subkeys_;  // Sixteen for masking, then sixteen for rotating.
  size_t rounds_ = 0;
};

}  // namespace tazmir
