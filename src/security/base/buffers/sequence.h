#pragma once

#include <optional>

#include "runtime/bytes.h"
#include "security/base/buffers/buffer_segment.h"

namespace tazmir {

// A place in a chain of segments. Without a segment it is the null position.
struct TVxSequencePosition {
  const TVxBufferSegment* Segment = nullptr;
  size_t Index = 0;

  // From the start of the chain. The end of a segment and the start of the next have the same.
  [[nodiscard]] size_t Offset() const { return Segment ? Segment->RunningIndex() + Index : Index; }

  explicit operator bool() const { return Segment != nullptr; }
  bool operator==(const TVxSequencePosition&) const = default;
};

// A view of bytes that may span several segments. It is cheap to copy and owns nothing.
//
// The bytes must stay as they are while it is in use, but a writer may go on appending behind its
// end. An offset, count or position outside the view raises ArgumentException.
class TVxReadOnlySequence {
 public:
  // An empty sequence, whose ends are null positions.
  TVxReadOnlySequence() = default;

  // Neither position may be null, and `end` lies at or after `start` in the same chain.
  TVxReadOnlySequence(TVxSequencePosition start, TVxSequencePosition end);

  [[nodiscard]] TVxSequencePosition GetStart() const { return start_; }
  [[nodiscard]] TVxSequencePosition GetEnd() const { return end_; }
  [[nodiscard]] size_t GetLength() const { return end_.Offset() - start_.Offset(); }
  [[nodiscard]] bool IsEmpty() const { return GetLength() == 0; }
  [[nodiscard]] bool IsSingleSegment() const { return start_.Segment == end_.Segment; }
  [[nodiscard]] ByteView GetFirstSpan() const { return SpanAt(start_); }

  // One step of a walk: gives the rest of the position's segment, which may be empty, and moves on.
  //
  //   for (auto at = sequence.GetStart(); auto span = sequence.TryGet(at);) Send(*span);
  [[nodiscard]] std::optional<ByteView> TryGet(TVxSequencePosition& position) const;

  // Between two segments these give the start of the later one.
  [[nodiscard]] TVxSequencePosition GetPositionFromStart(size_t offset) const;
  [[nodiscard]] TVxSequencePosition GetPosition(size_t offset, TVxSequencePosition origin) const;

  // Of the first such byte; null when there is none.
  [[nodiscard]] TVxSequencePosition PositionOf(uint8_t value) const;

  // In all slices a null position stands for the start of this sequence.
  [[nodiscard]] TVxReadOnlySequence Slice(size_t start, size_t count) const;
  [[nodiscard]] TVxReadOnlySequence SliceTo(size_t start, TVxSequencePosition end) const;
  [[nodiscard]] TVxReadOnlySequence SliceFrom(size_t start) const;
  [[nodiscard]] TVxReadOnlySequence SliceFromPosition(TVxSequencePosition start) const;
  [[nodiscard]] TVxReadOnlySequence SliceFromPositionCount(TVxSequencePosition start,
                                                           size_t count) const;
  [[nodiscard]] TVxReadOnlySequence SliceBetween(TVxSequencePosition start,
                                                 TVxSequencePosition end) const;

  // `buffer` must hold GetLength() bytes.
  void CopyTo(ByteSpan buffer) const;
  [[nodiscard]] TBytes ToArray() const;

 private:
  // Which of the two positions to take between segments.
  enum class TBoundary { kStartOfLater, kEndOfEarlier };

  [[nodiscard]] ByteView SpanAt(TVxSequencePosition position) const;

  // Raises with `argument` as the message when the offset lies past the end.
  [[nodiscard]] TVxSequencePosition Seek(size_t offset, TBoundary boundary,
                                         const char* argument) const;
  [[nodiscard]] TVxReadOnlySequence DropFirst(size_t count, const char* argument) const;
  [[nodiscard]] TVxReadOnlySequence KeepFirst(size_t count) const;

  TVxSequencePosition start_;
  TVxSequencePosition end_;
};

}  // namespace tazmir
