#pragma once

#include "security/crypto/cipher/symmetric_algorithm.h"

namespace tazmir {

// RC2 (RFC 2268) with keys of 1 to 128 bytes.
class TCipher_RC2 final : public TSymmetricAlgorithm {
 public:
  TCipher_RC2() : TSymmetricAlgorithm({"TCipher_RC2", 8, {8, 1024, 8}}) {}

  // The length of the object's first key, which holds for all later ones; 0 before that.
  [[nodiscard]] size_t EffectiveKeyBits() const { return 8 * effective_size_; }

 private:
  void InitKey(ByteView key) override;
  void WipeKey() override { subkeys_.Wipe(); }
  void EncryptBlocks(ByteSpan blocks) override;
  void DecryptBlocks(ByteSpan blocks) override;

  TSecretArray<uint16_t, 64> subkeys_;
  size_t effective_size_ = 0;
};

}  // namespace tazmir
