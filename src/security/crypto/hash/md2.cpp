/*
 * Computes MD2. Each block goes into both the state and a running checksum, and HashFinal adds the
 * padding and then the checksum as a closing block.
 */
#include "security/crypto/hash/md2.h"

#include "security/crypto/hash/constants.h"

namespace tazmir {

void THash_MD2::Initialize() {
  state_.Wipe();
  checksum_.Wipe();
  buffer_ = {};
}

void THash_MD2::HashCore(ByteView data) {
  buffer_.Feed(data, [this](ByteView blocks) {
    for (; !blocks.empty(); blocks = blocks.subspan(kBlockSize)) {
      Compress(blocks);
      AddToChecksum(blocks);
    }
  });
}

TDigest THash_MD2::HashFinal() {
  const size_t missing = kBlockSize - buffer_.TailSize();
  std::array<uint8_t, kBlockSize> padding;
  // Each padding byte holds the padding's length: 13 waiting bytes get three 3s, and a full last
  // block is followed by sixteen 16s.
  padding.fill(missing);
  HashCore(ByteView(padding).first(missing));
  // Bypasses HashCore, which would change the checksum while it is being read.
  Compress(checksum_);
  return TDigest(ByteView(state_).first(kHashSize));
}

void THash_MD2::Compress(ByteView block) {
  for (size_t i = 0; i < kBlockSize; ++i) {
    state_[kBlockSize + i] = block[i];
    state_[2 * kBlockSize + i] = block[i] ^ state_[i];
  }
  uint8_t previous = 0;
  for (int round = 0; round < 18; ++round) {
    for (uint8_t& byte : state_) previous = byte ^= kMd2Substitution[previous];
    previous += round;
  }
}

void THash_MD2::AddToChecksum(ByteView block) {
  uint8_t previous = checksum_.back();
  for (size_t i = 0; i < kBlockSize; ++i) {
    previous = checksum_[i] ^= kMd2Substitution[block[i] ^ previous];
  }
}

}  // namespace tazmir
