/*
 * Presents part of a segment chain as one run of bytes, held as a start and an end position.
 * Reading goes through TryGet, which steps from segment to segment until it has given the one that
 * holds the end. Slicing copies the two positions and moves them, by a count through Seek or to
 * given positions through SliceBetween, so no bytes are copied. CopyTo and ToArray are what gather
 * the bytes into one block.
 */
#include "security/base/buffers/sequence.h"

#include "foundation/errors.h"
#include "security/base/buffers/memory_ref.h"

namespace tazmir {
namespace {

// The chain running out before the end position means that the two ends do not belong together, so
// this raises rather than follow a null pointer.
const TVxBufferSegment* NextOf(const TVxBufferSegment* segment) {
  if (!segment->Next()) {
    throw InvalidOperationException("End position was not reached during enumeration");
  }
  return segment->Next();
}

}  // namespace

TVxReadOnlySequence::TVxReadOnlySequence(TVxSequencePosition start, TVxSequencePosition end)
    : start_(start), end_(end) {
  if (!start || !end) throw ArgumentException();
}

std::optional<ByteView> TVxReadOnlySequence::TryGet(TVxSequencePosition& position) const {
  if (!position) return std::nullopt;
  const ByteView span = SpanAt(position);
  // After the segment of the end the position becomes null, which makes the next call return
  // nothing and ends the walk.
  position = {position.Segment == end_.Segment ? nullptr : NextOf(position.Segment), 0};
  return span;
}

TVxSequencePosition TVxReadOnlySequence::GetPositionFromStart(size_t offset) const {
  return Seek(offset, TBoundary::kStartOfLater, "Offset");
}

TVxSequencePosition TVxReadOnlySequence::GetPosition(size_t offset,
                                                     TVxSequencePosition origin) const {
  return SliceFromPosition(origin).GetPositionFromStart(offset);
}

TVxSequencePosition TVxReadOnlySequence::PositionOf(uint8_t value) const {
  // `at` keeps the place that TryGet moves `next` away from. The index found counts from there: a
  // match at 2 in a span that began at index 5 is index 7 of the segment.
  for (TVxSequencePosition next = start_; const TVxSequencePosition at = next;) {
    if (const auto index = TVxMemoryRefHelper::IndexOf(*TryGet(next), value)) {
      return {at.Segment, at.Index + *index};
    }
  }
  return {};
}

TVxReadOnlySequence TVxReadOnlySequence::Slice(size_t start, size_t count) const {
  // `count` is checked against what is left after `start`: of 10 bytes, Slice(4, 6) is the rest
  // and Slice(4, 7) raises.
  return DropFirst(start, "Start").KeepFirst(count);
}

TVxReadOnlySequence TVxReadOnlySequence::SliceTo(size_t start, TVxSequencePosition end) const {
  return SliceBetween(start_, end).DropFirst(start, "Start");
}

TVxReadOnlySequence TVxReadOnlySequence::SliceFrom(size_t start) const {
  // Zero returns the same positions, whereas DropFirst could move a start at the end of one
  // segment to the next.
  return start == 0 ? *this : DropFirst(start, "Offset");
}

TVxReadOnlySequence TVxReadOnlySequence::SliceFromPosition(TVxSequencePosition start) const {
  return SliceBetween(start, end_);
}

TVxReadOnlySequence TVxReadOnlySequence::SliceFromPositionCount(TVxSequencePosition start,
                                                                size_t count) const {
  return SliceFromPosition(start).KeepFirst(count);
}

TVxReadOnlySequence TVxReadOnlySequence::SliceBetween(TVxSequencePosition start,
                                                      TVxSequencePosition end) const {
  if (!start) start = start_;
  if (!end) end = start_;
  if (start.Offset() < start_.Offset() || end.Offset() < start.Offset() ||
      end.Offset() > end_.Offset()) {
    throw ArgumentException("Position out of range");
  }
  // The public constructor would raise for the null ends of an empty sequence, so the fields are
  // set directly. A start in a later segment than the end would make a walk miss the end.
  TVxReadOnlySequence slice;
  // Of two positions with one offset, the start could lie in the later segment.
  slice.start_ = start.Offset() == end.Offset() ? end : start;
  slice.end_ = end;
  return slice;
}

void TVxReadOnlySequence::CopyTo(ByteSpan buffer) const {
  if (buffer.size() < GetLength()) throw ArgumentException("Destination too short");
  for (TVxSequencePosition at = start_; const auto span = TryGet(at);) {
    CopyBytes(*span, buffer.data());
    buffer = buffer.subspan(span->size());
  }
}

TBytes TVxReadOnlySequence::ToArray() const {
  TBytes bytes(GetLength());
  CopyTo(bytes);
  return bytes;
}

// This and Seek never read End() or Next() of the last segment, which a writer may be changing.
ByteView TVxReadOnlySequence::SpanAt(TVxSequencePosition position) const {
  if (!position) return {};
  const size_t end = position.Segment == end_.Segment ? end_.Index : position.Segment->End();
  return TVxMemoryRefHelper::SliceFrom(position.Segment->AvailableMemory().first(end),
                                       position.Index);
}

TVxSequencePosition TVxReadOnlySequence::Seek(size_t offset, TBoundary boundary,
                                              const char* argument) const {
  if (offset > GetLength()) throw ArgumentException(argument);
  // The index may run past its segment at first, and the loop carries the excess on. Take segments
  // of 5, 3 and 4 bytes, a start at index 2 of the first and an offset of 6: index 8 becomes index
  // 3 of the second, which is its end. kEndOfEarlier stops there, and kStartOfLater goes on to
  // index 0 of the third.
  TVxSequencePosition at{start_.Segment, start_.Index + offset};
  while (at.Segment != end_.Segment) {
    const size_t length = at.Segment->End();
    if (at.Index < length || (at.Index == length && boundary == TBoundary::kEndOfEarlier)) break;
    at = {NextOf(at.Segment), at.Index - length};
  }
  return at;
}

TVxReadOnlySequence TVxReadOnlySequence::DropFirst(size_t count, const char* argument) const {
  TVxReadOnlySequence rest = *this;
  rest.start_ = Seek(count, TBoundary::kStartOfLater, argument);
  return rest;
}

// Taking the end of the earlier segment keeps the view from reaching into a segment that gives it
// no bytes.
TVxReadOnlySequence TVxReadOnlySequence::KeepFirst(size_t count) const {
  TVxReadOnlySequence front = *this;
  front.end_ = Seek(count, TBoundary::kEndOfEarlier, "Count");
  return front;
}

}  // namespace tazmir
