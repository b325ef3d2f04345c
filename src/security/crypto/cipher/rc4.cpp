/*
 * Schedules the key once into start_ and works on the copy in current_, so that Reset can rewind
 * without the key.
 */
#include "security/crypto/cipher/rc4.h"

#include <numeric>
#include <utility>

namespace tazmir {

void TCipher_RC4::InitKey(ByteView key) {
  auto& s = start_.permutation;
  std::iota(s.begin(), s.end(), 0);
  uint8_t j = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    j += s[i] + key[i % key.size()];
    std::swap(s[i], s[j]);
  }
  current_ = start_;
}

void TCipher_RC4::Reset() {
  TSymmetricAlgorithm::Reset();
  current_ = start_;
}

void TCipher_RC4::EncryptBlocks(ByteSpan data) {
  auto& [s, i, j] = current_;
  for (uint8_t& byte : data) {
    // Both indices are uint8_t and wrap at 256, which keeps them inside the permutation.
    j += s[++i];
    std::swap(s[i], s[j]);
    byte ^= s[(s[i] + s[j]) % s.size()];
  }
}

}  // namespace tazmir
