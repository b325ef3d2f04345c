#pragma once

#include <memory>

#include "runtime/bytes.h"
#include "security/base/buffers/memory_pool.h"

namespace tazmir {

// One block in a chain of blocks. It owns the rest of the chain, and gives its block to the shared
// pool when it is done. Not thread-safe.
class TVxBufferSegment {
 public:
  TVxBufferSegment() = default;
  TVxBufferSegment(const TVxBufferSegment&) = delete;
  TVxBufferSegment& operator=(const TVxBufferSegment&) = delete;
  ~TVxBufferSegment() { ResetMemory(); }

  // For a segment that has no block.
  void SetMemory(TVxMemoryPiece block) { block_ = std::move(block); }

  // Makes the segment like new: without a block, and without the rest of the chain.
  void ResetMemory() noexcept;

  // The whole block, and the first End() bytes, which hold data.
  [[nodiscard]] ByteSpan AvailableMemory() const { return {block_.Memory.get(), block_.Size}; }
  [[nodiscard]] ByteView ReadableMemory() const { return AvailableMemory().first(end_); }
  [[nodiscard]] size_t GetWritableBytes() const { return block_.Size - end_; }

  // Set it before linking a next segment. Past the block it raises ArgumentException.
  [[nodiscard]] size_t End() const { return end_; }
  void SetEnd(size_t end);

  // The bytes in all earlier segments, so that a distance takes one subtraction.
  [[nodiscard]] size_t RunningIndex() const { return running_index_; }

  // SetNext renumbers all that follow. TakeNext cuts them off with the numbers they have.
  [[nodiscard]] TVxBufferSegment* Next() const { return next_.get(); }
  void SetNext(std::unique_ptr<TVxBufferSegment> next);
  [[nodiscard]] std::unique_ptr<TVxBufferSegment> TakeNext() { return std::move(next_); }

 private:
  TVxMemoryPiece block_;
  std::unique_ptr<TVxBufferSegment> next_;
  size_t end_ = 0;
  size_t running_index_ = 0;
};

}  // namespace tazmir
