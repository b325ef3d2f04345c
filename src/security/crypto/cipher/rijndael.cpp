/*
 * Runs AES under the shared modes and adds what GCM needs: its counter blocks, hash and tag mask.
 * In cmGCM, SetIV turns the IV into J0 and keeps its last 32 bits in first_counter_. GcmStart sets
 * up every message from there, so a second message under the same IV repeats the keystream.
 * WipeKey drops ghash_ too, because its key derives from the AES key.
 */
#include "security/crypto/cipher/rijndael.h"

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/cipher/aes_x86.h"

namespace tazmir {
namespace {

// A counter block of GCM is a nonce of this size and a 32-bit counter.
constexpr size_t kNonceSize = 12;

}  // namespace

TCipher_Rijndael::TCipher_Rijndael()
    : TSymmetricAlgorithm({.class_name = "TCipher_Rijndael",
                           .block_size = kAesBlockSize,
                           .key_sizes = {128, 256, 64},
                           .has_authenticator = true}) {}

void TCipher_Rijndael::InitKey(ByteView key) {
  keys_ = ExpandAesKey(key);
  inverse_keys_ = InvertAesKeys(keys_);
}

void TCipher_Rijndael::WipeKey() {
  keys_ = inverse_keys_ = {};
  ghash_.reset();
  hash_.Wipe();
  tag_mask_.Wipe();
}

void TCipher_Rijndael::SetIV(ByteView iv) {
  if (iv.empty() || iv.size() > kAesBlockSize) RaiseInvalidIV();
  first_counter_ = 1;
  if (GetMode() != TCipherMode::cmGCM) return TSymmetricAlgorithm::SetIV(iv);

  TSecretArray<uint8_t, kAesBlockSize> j0;
  if (iv.size() == kNonceSize) {
    CopyBytes(iv, j0.data());
    j0.back() = 1;
  } else {
    // Needs the AES key already set, since the hash key is made with it. The result can end in any
    // 32-bit value, so that is kept for GcmStart.
    Ghash().Update(j0, iv);
    Ghash().UpdateWithSizes(j0, 0, iv.size());
    first_counter_ = GetBigEndian32(j0, kNonceSize);
  }
  CopyBytes(j0, IV().data());
}

void TCipher_Rijndael::IncrementCounter() {
  if (GetMode() != TCipherMode::cmGCM) return TSymmetricAlgorithm::IncrementCounter();
  // Wraps from 0xFFFFFFFF to 0 without a carry into the nonce.
  PutBigEndian32(GetBigEndian32(IV(), kNonceSize) + 1, IV(), kNonceSize);
}

void TCipher_Rijndael::ClearVectors() {
  TSymmetricAlgorithm::ClearVectors();
  first_counter_ = 1;
}

void TCipher_Rijndael::ApplyKeystream(ByteSpan data) {
#ifdef __x86_64__
  if (GetMode() == TCipherMode::cmGCM && HasCpuFeature(CpuFeature::kAesNi)) {
    // Of 40 bytes, 32 are handled here, and the other 8 go on below from the counter in IV().
    const size_t tail = data.size() % kAesBlockSize;
    x86::AesApplyGcmKeystream(keys_, IV(), data.first(data.size() - tail));
    data = data.last(tail);
  }
#endif
  TSymmetricAlgorithm::ApplyKeystream(data);
}

const TGhash& TCipher_Rijndael::Ghash() {
  if (!ghash_) {
    RequireKey();
    TSecretArray<uint8_t, kAesBlockSize> key;
    EncryptBlocks(key);
    ghash_.emplace(key);
  }
  return *ghash_;
}

void TCipher_Rijndael::GcmStart() {
  // With a 12-byte nonce, counter 1 makes the tag mask and the data starts at counter 2.
  PutBigEndian32(first_counter_, IV(), kNonceSize);
  CopyBytes(IV(), tag_mask_.data());
  EncryptBlocks(tag_mask_);
  PutBigEndian32(first_counter_ + 1, IV(), kNonceSize);
  hash_.Wipe();
}

TAuthenticationTag TCipher_Rijndael::GcmFinish(uint64_t associated_size, uint64_t data_size) {
  Ghash().UpdateWithSizes(hash_, associated_size, data_size);
  XorBuffer(hash_, tag_mask_);
  return hash_;
}

}  // namespace tazmir
