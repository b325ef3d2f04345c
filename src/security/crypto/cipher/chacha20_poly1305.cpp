/*
 * Encrypts by XORing data with the ChaCha20 keystream, and authenticates with Poly1305 under a key
 * taken from block 0. The IV register holds the 12-byte nonce and then the 32-bit block counter.
 * ApplyKeystream builds a fresh state from them and the key, and writes the counter back when it
 * is done. GcmStart comes before the other authentication steps, because it sets up the
 * authenticator that they use.
 */
#include "security/crypto/cipher/chacha20_poly1305.h"

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/cipher/chacha20_rounds.h"
#include "security/crypto/cipher/chacha20_x86.h"

namespace tazmir {
namespace {

using chacha20::kCounterWord;

constexpr size_t kNonceSize = 12;

void ApplyPortably(chacha20::State& state, ByteSpan data) {
  const auto rotate = [](uint32_t& word, int distance) { word = std::rotl(word, distance); };
  while (!data.empty()) {
    TSecretArray<uint32_t, 16> keystream = state;
    chacha20::RunBlockFunction(keystream, rotate);
    const size_t size = std::min(data.size(), chacha20::kBlockSize);
    XorBuffer(data.first(size), {reinterpret_cast<const uint8_t*>(keystream.data()), size});
    data = data.subspan(size);
    // A partial block uses up a whole one. After 70 bytes the counter has moved by 2, and the last
    // 58 bytes of keystream are dropped, so a message can be split between calls only at multiples
    // of 64 bytes.
    ++state[kCounterWord];
  }
}

}  // namespace

TCipher_Chacha20Poly1305::TCipher_Chacha20Poly1305()
    : TSymmetricAlgorithm({.class_name = "TCipher_Chacha20Poly1305",
                           .block_size = chacha20::kBlockSize,
                           .key_sizes = {256, 256, 0},
                           .has_authenticator = true,
                           .is_invertible = false}) {}

void TCipher_Chacha20Poly1305::WipeKey() {
  key_.Wipe();
  authenticator_ = {};
}

void TCipher_Chacha20Poly1305::SetIV(ByteView iv) {
  if (iv.size() < kNonceSize) RaiseInvalidIV();
  CopyBytes(iv.first(kNonceSize), IV().data());
  SetCounter(0);
}

uint32_t TCipher_Chacha20Poly1305::Counter() { return GetInt32(IV(), kNonceSize); }
void TCipher_Chacha20Poly1305::SetCounter(uint32_t counter) { PutInt32(counter, IV(), kNonceSize); }
void TCipher_Chacha20Poly1305::IncrementCounter() { SetCounter(Counter() + 1); }

void TCipher_Chacha20Poly1305::ApplyKeystream(ByteSpan data) {
  TSecretArray<uint32_t, 16> state;
  // The sixteen characters fill words 0 to 3, the key words 4 to 11, and the nonce words 13 to 15,
  // after the counter.
  CopyBytes(AsBytes("expand 32-byte k"), &state[0]);
  CopyBytes(key_, &state[4]);
  state[kCounterWord] = Counter();
  CopyBytes(IV().first(kNonceSize), &state[kCounterWord + 1]);
#ifdef __x86_64__
  if (HasCpuFeature(CpuFeature::kAvx2)) data = x86::ApplyChaCha20(state, data);
#endif
  // The vector code leaves less than its smallest batch of eight blocks, and this finishes it from
  // the counter that code has stepped.
  ApplyPortably(state, data);
  SetCounter(state[kCounterWord]);
}

void TCipher_Chacha20Poly1305::GcmStart() {
  TSecretArray<uint8_t, TPoly1305::kKeySize> one_time_key;
  SetCounter(0);
  // This leaves the counter at 1, so the message starts with block 1 and never meets the keystream
  // of the one-time key.
  ApplyKeystream(one_time_key);
  authenticator_ = TPoly1305(one_time_key);
}

TAuthenticationTag TCipher_Chacha20Poly1305::GcmFinish(uint64_t associated_size,
                                                       uint64_t data_size) {
  std::array<uint8_t, 16> sizes;
  StoreLittleEndian(&sizes[0], associated_size);
  StoreLittleEndian(&sizes[8], data_size);
  authenticator_.Update(sizes);
  return authenticator_.Tag();
}

}  // namespace tazmir
