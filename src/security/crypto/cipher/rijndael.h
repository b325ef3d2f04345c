#pragma once

#include <optional>

#include "security/crypto/cipher/aes_block.h"
#include "security/crypto/cipher/ghash.h"
#include "security/crypto/cipher/symmetric_algorithm.h"

namespace tazmir {

// AES with keys of 16, 24 or 32 bytes. Its cmGCM is that of SP 800-38D, for IVs of 1 to 16 bytes.
class TCipher_Rijndael final : public TSymmetricAlgorithm {
 public:
  TCipher_Rijndael();

  [[nodiscard]] size_t Rounds() const { return keys_.rounds; }

  void SetIV(ByteView iv) override;
  // In cmGCM, only the last 32 bits count.
  void IncrementCounter() override;
  void ClearVectors() override;

 private:
  void InitKey(ByteView key) override;
  void WipeKey() override;
  void EncryptBlocks(ByteSpan blocks) override { AesEncrypt(keys_, blocks); }
  void DecryptBlocks(ByteSpan blocks) override { AesDecrypt(inverse_keys_, blocks); }
  void ApplyKeystream(ByteSpan data) override;

  void GcmStart() override;
  void GcmUpdate(ByteView data) override { Ghash().Update(hash_, data); }
  TAuthenticationTag GcmFinish(uint64_t associated_size, uint64_t data_size) override;

  const TGhash& Ghash();

  TAesRoundKeys keys_;
  TAesRoundKeys inverse_keys_;
  std::optional<TGhash> ghash_;  // Made on first use.
  uint32_t first_counter_ = 1;   // The last 32 bits of J0, where every message starts.
  TSecretArray<uint8_t, kAesBlockSize> hash_;
  TSecretArray<uint8_t, kAesBlockSize> tag_mask_;
};

}  // namespace tazmir
