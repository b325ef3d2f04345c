#pragma once

#include "security/crypto/cipher/symmetric_algorithm.h"

namespace tazmir {

// RC4 with keys of 5 to 256 bytes. cmECB is the plain keystream, over any length. The other modes
// chain it in blocks of 32 bytes, which stored values depend on.
class TCipher_RC4 final : public TSymmetricAlgorithm {
 public:
  TCipher_RC4() : TSymmetricAlgorithm({"TCipher_RC4", 32, {40, 2048, 8}}) {}

  [[nodiscard]] size_t GetInputBlockSize() const override { return 1; }

  // Also rewinds the keystream, which nothing else but a new key does.
  void Reset() override;

 private:
  struct Generator {
    TSecretArray<uint8_t, 256> permutation;
    uint8_t i = 0;
    uint8_t j = 0;
  };

  void InitKey(ByteView key) override;
  void WipeKey() override { start_ = current_ = Generator(); }
  void EncryptBlocks(ByteSpan data) override;
  void DecryptBlocks(ByteSpan data) override { EncryptBlocks(data); }

  Generator start_;
  Generator current_;
};

}  // namespace tazmir
