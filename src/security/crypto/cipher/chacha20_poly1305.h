#pragma once

#include "security/crypto/cipher/poly1305.h"
#include "security/crypto/cipher/symmetric_algorithm.h"

namespace tazmir {

// RFC 8439 with a 32-byte key: the AEAD in cmGCM, and plain ChaCha20 from block 0 in cmCTR. The
// block function has no inverse, so cmECB and cmCBC raise "GCM mode must be used".
class TCipher_Chacha20Poly1305 final : public TSymmetricAlgorithm {
 public:
  TCipher_Chacha20Poly1305();

  // Takes the first 12 bytes as the nonce, and restarts the block counter.
  void SetIV(ByteView iv) override;
  void IncrementCounter() override;

 private:
  void InitKey(ByteView key) override { CopyBytes(key, key_.data()); }
  void WipeKey() override;
  void EncryptBlocks(ByteSpan) override { RaiseGcmModeRequired(); }
  void DecryptBlocks(ByteSpan) override { RaiseGcmModeRequired(); }
  void ApplyKeystream(ByteSpan data) override;

  void GcmStart() override;
  void GcmUpdate(ByteView data) override { authenticator_.Update(data); }
  TAuthenticationTag GcmFinish(uint64_t associated_size, uint64_t data_size) override;

  // The block counter follows the nonce in the IV register.
  [[nodiscard]] uint32_t Counter();
  void SetCounter(uint32_t counter);

  TSecretArray<uint8_t, 32> key_;
  TPoly1305 authenticator_;
};

}  // namespace tazmir
