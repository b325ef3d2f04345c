#pragma once

#include "security/crypto/cipher/feistel_block.h"
#include "security/crypto/cipher/symmetric_algorithm.h"

namespace tazmir {

// Blowfish as published, with keys of 4 to 56 bytes.
class TCipher_Blowfish : public TSymmetricAlgorithm {
 public:
  TCipher_Blowfish() : TCipher_Blowfish("TCipher_Blowfish", std::endian::big) {}

 protected:
  TCipher_Blowfish(std::string_view class_name, std::endian byte_order)
      : TSymmetricAlgorithm({class_name, 8, {32, 448, 8}}), byte_order_(byte_order) {}

  void LoadInitialState();
  // Mixes `key`, and `salt` if there is one, into the current state.
  void Expand(ByteView key, ByteView salt);

  void EncryptBlocks(ByteSpan blocks) override;

 private:
  static constexpr size_t kRounds = 16;
  static constexpr size_t kSubkeys = kRounds + 2;

  void InitKey(ByteView key) override;
  void WipeKey() override { state_.Wipe(); }
  void DecryptBlocks(ByteSpan blocks) override;

  [[nodiscard]] uint32_t RoundFunction(uint32_t half) const;
  template <class Iterator>
  [[nodiscard]] TFeistelBlock RunRounds(TFeistelBlock block, Iterator subkey) const;

  const std::endian byte_order_;
  TSecretArray<uint32_t, kSubkeys + 4 * 256> state_;  // The P-array, then the four S-boxes.
};

// Blowfish with little-endian halves, the byte order of the bcrypt hash's output, and with the two
// expansion steps of that hash. Their keys have any length but 0.
class TCipher_BlowfishLE final : public TCipher_Blowfish {
 public:
  TCipher_BlowfishLE() : TCipher_Blowfish("TCipher_BlowfishLE", std::endian::little) {}

  void ExpandKey(ByteView key) { Expand(key, {}); }

  // `salt` is one or more 32-bit words. An object without a key starts from the initial state, and
  // then counts as keyed.
  void ExpandKeyWithSalt(ByteView key, ByteView salt);
};

}  // namespace tazmir
