#pragma once

#include <memory>
#include <vector>

#include "security/base/buffers/memory_ref.h"
#include "security/base/buffers/sequence.h"

namespace tazmir {

// The storage of a pipe: a chain of segments that is filled at the back and recycled at the front.
//
//   first_                                                       last_
//   | consumed | examined | unexamined | advanced | writable       |
//              head_      examined_    tail_
//
// Not thread-safe; the pipe locks around it.
class TSegmentQueue {
 public:
  explicit TSegmentQueue(size_t minimum_segment_size);

  // At least `size_hint` bytes, and at least one. They stay valid until the next Commit.
  [[nodiscard]] TVxMemoryRef GetMemory(size_t size_hint);
  void Advance(size_t count);

  // Makes the advanced bytes readable, and tells whether there were any.
  bool Commit();

  [[nodiscard]] TVxReadOnlySequence Readable() const;
  [[nodiscard]] size_t UnexaminedLength() const { return tail_.Offset() - examined_; }

  // A null position leaves that mark where it is. Raises InvalidOperationException, before anything
  // changes, for a position out of order or outside the readable bytes.
  void AdvanceReader(TVxSequencePosition consumed, TVxSequencePosition examined);

  // Drops all bytes and gives the blocks back.
  void Clear();

 private:
  void CheckReaderPositions(TVxSequencePosition consumed, TVxSequencePosition examined) const;
  [[nodiscard]] bool Holds(const TVxBufferSegment* segment) const;
  void AppendSegment(size_t size_hint);
  void RecycleFirstSegment();

  const size_t minimum_segment_size_;
  std::unique_ptr<TVxBufferSegment> first_;
  TVxBufferSegment* last_ = nullptr;
  std::vector<std::unique_ptr<TVxBufferSegment>> spares_;

  TVxSequencePosition head_;  // Both are null while there is no segment.
  TVxSequencePosition tail_;
  size_t examined_ = 0;
  bool writing_ = false;  // The writer holds memory of the last segment.
};

}  // namespace tazmir
