#pragma once

#include <array>

#include "runtime/bytes.h"

namespace tazmir {

// Hands `data` to `absorb` as runs of 16-byte blocks, the last block filled up with zeros: the way
// that both GHASH and the AEAD form of Poly1305 read their input.
template <class Absorb>
void AbsorbPaddedBlocks(ByteView data, Absorb absorb) {
  std::array<uint8_t, 16> last = {};
  const ByteView tail = data.last(data.size() % last.size());
  absorb(data.first(data.size() - tail.size()));
  if (tail.empty()) return;
  CopyBytes(tail, last.data());
  absorb(ByteView(last));
}

}  // namespace tazmir
