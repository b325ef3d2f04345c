// DES (FIPS 46-3) and Triple DES (SP 800-67). The parity bits of a key are ignored.
#pragma once

#include "security/crypto/cipher/symmetric_algorithm.h"

namespace tazmir {

// An 8-byte key.
class TCipher_1DES : public TSymmetricAlgorithm {
 public:
  TCipher_1DES() : TCipher_1DES({"TCipher_1DES", 8, {64, 64, 0}}, 1) {}

 protected:
  // Passes encrypt and decrypt in turn, each under the next eight bytes of the key.
  TCipher_1DES(const TCipherInfo& info, size_t passes)
      : TSymmetricAlgorithm(info), passes_(passes) {}

 private:
  static constexpr size_t kMaxRounds = 3 * 16;

  void InitKey(ByteView key) override;
  void WipeKey() override;
  void EncryptBlocks(ByteSpan blocks) override;
  void DecryptBlocks(ByteSpan blocks) override;

  const size_t passes_;
  // The 48-bit round keys of all passes, in the order of use.
  TSecretArray<uint64_t, kMaxRounds> keys_;
  TSecretArray<uint64_t, kMaxRounds> inverse_keys_;
};

// A key of 24 bytes, or of 16 whose first eight serve again in the third pass.
class TCipher_3DES final : public TCipher_1DES {
 public:
  TCipher_3DES() : TCipher_1DES({"TCipher_3DES", 8, {128, 192, 64}}, 3) {}
};

}  // namespace tazmir
