/*
 * Expands a key into a P-array and four S-boxes that lie in one state array, and runs 64-bit
 * blocks through sixteen rounds that read it. Expansion uses the cipher on itself: the state is
 * replaced pair by pair with encryptions under the state as it stands. A first expansion must
 * therefore start from the initial constants, while later ones build on the state before them.
 */
#include "security/crypto/cipher/blowfish.h"

#include <iterator>

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/cipher/pi_fraction.h"

namespace tazmir {
namespace {

// Reads bytes round and round as big-endian words. No bytes read as zeros.
class CyclicWords {
 public:
  explicit CyclicWords(ByteView bytes) : bytes_(bytes) {}

  uint32_t Next() {
    if (bytes_.empty()) return 0;
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = word << 8 | bytes_[position_];
      // The position carries over from word to word. With a key of 5 bytes the second word is made
      // of bytes 4, 0, 1 and 2.
      if (++position_ == bytes_.size()) position_ = 0;
    }
    return word;
  }

 private:
  ByteView bytes_;
  size_t position_ = 0;
};

}  // namespace

inline uint32_t TCipher_Blowfish::RoundFunction(uint32_t half) const {
  // The boxes follow the 18 subkeys, so box 2 starts at word 18 + 512 = 530.
  const auto s = [&](int box) { return state_[kSubkeys + 256 * box + ByteOf(half, 3 - box)]; };
  return ((s(0) + s(1)) ^ s(2)) + s(3);
}

// Decryption is encryption with the P-array read backwards.
template <class Iterator>
TFeistelBlock TCipher_Blowfish::RunRounds(TFeistelBlock block, Iterator subkey) const {
  auto [left, right] = block;
  left ^= subkey[0];
  // Each turn does two rounds with the halves in exchanged roles, which saves swapping them. The
  // return statement crosses them once at the end.
  for (size_t round = 1; round <= kRounds; round += 2) {
    right ^= subkey[round] ^ RoundFunction(left);
    left ^= subkey[round + 1] ^ RoundFunction(right);
  }
  return {right ^ subkey[kRounds + 1], left};
}

void TCipher_Blowfish::LoadInitialState() { state_ = kPiFraction; }

void TCipher_Blowfish::Expand(ByteView key, ByteView salt) {
  TAZMIR_CHECK(!key.empty());
  CyclicWords key_words(key);
  for (size_t i = 0; i < kSubkeys; ++i) state_[i] ^= key_words.Next();

  CyclicWords salt_words(salt);
  TFeistelBlock block;
  for (size_t i = 0; i < state_.size(); i += 2) {
    block.left ^= salt_words.Next();
    block.right ^= salt_words.Next();
    // The order matters: the first encryption replaces words 0 and 1, and the second already runs
    // under them.
    block = RunRounds(block, state_.begin());
    state_[i] = block.left;
    state_[i + 1] = block.right;
  }
}

void TCipher_Blowfish::InitKey(ByteView key) {
  LoadInitialState();
  Expand(key, {});
}

void TCipher_Blowfish::EncryptBlocks(ByteSpan blocks) {
  const auto encrypt = [this](TFeistelBlock block) { return RunRounds(block, state_.begin()); };
  TransformFeistelBlocks(blocks, encrypt, byte_order_);
}

void TCipher_Blowfish::DecryptBlocks(ByteSpan blocks) {
  // Here subkey[0] is word 17 of the state and subkey[17] is word 0.
  const std::reverse_iterator last_subkey(state_.begin() + kSubkeys);
  const auto decrypt = [&](TFeistelBlock block) { return RunRounds(block, last_subkey); };
  TransformFeistelBlocks(blocks, decrypt, byte_order_);
}

void TCipher_BlowfishLE::ExpandKeyWithSalt(ByteView key, ByteView salt) {
  if (salt.empty() || salt.size() % 4 != 0) RaiseInvalidIV();
  if (HasKey()) return Expand(key, salt);
  LoadInitialState();
  Expand(key, salt);
  EncryptBlocks(IV());
  Reset();
  MarkKeyed();
}

}  // namespace tazmir
