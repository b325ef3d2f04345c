#pragma once

#include <algorithm>

#include "runtime/bytes.h"
#include "security/crypto/bytes/secret_array.h"

namespace tazmir {

// Cuts a message that arrives in pieces into blocks. Only a block that straddles two pieces is
// copied.
template <size_t kBlockSize>
class TBlockBuffer {
 public:
  // Calls `compress` with each run of whole blocks, and keeps the rest.
  template <class Compress>
  void Feed(ByteView data, Compress compress) {
    const size_t held = TailSize();
    count_ += data.size();
    if (held != 0) {
      const size_t taken = std::min(data.size(), kBlockSize - held);
      CopyBytes(data.first(taken), &block_[held]);
      if (held + taken < kBlockSize) return;
      compress(ByteView(block_));
      data = data.subspan(taken);
    }
    const size_t tail = data.size() % kBlockSize;
    if (data.size() > tail) compress(data.first(data.size() - tail));
    CopyBytes(data.last(tail), block_.data());
  }

  // The bytes fed in all, and those of them that wait for their block to fill.
  [[nodiscard]] uint64_t Count() const { return count_; }
  [[nodiscard]] size_t TailSize() const { return count_ % kBlockSize; }

 private:
  TSecretArray<uint8_t, kBlockSize> block_;
  uint64_t count_ = 0;
};

}  // namespace tazmir
