/*
 * Keeps written bytes in a linked chain of rented memory, where each segment owns the next. The
 * writer calls GetMemory, Advance and then Commit, which moves `tail_` and so makes the bytes
 * readable. The reader takes Readable and reports back through AdvanceReader, which recycles the
 * segments before the consumed position. Emptied segment objects wait in `spares_` for
 * AppendSegment to use them again.
 */
#include "security/base/buffers/segment_queue.h"

#include <algorithm>
#include <utility>

#include "foundation/errors.h"

namespace tazmir {
namespace {

// Segments recycled beyond this number are destroyed instead of kept.
constexpr size_t kMaxSpareSegments = 256;

}  // namespace

TSegmentQueue::TSegmentQueue(size_t minimum_segment_size)
    : minimum_segment_size_(minimum_segment_size) {}

TVxMemoryRef TSegmentQueue::GetMemory(size_t size_hint) {
  // A hint of 0 still asks for one byte, so a full last segment is never handed out. A segment
  // with too little room keeps its unused end, and a new one follows it.
  if (!last_ || last_->GetWritableBytes() < std::max<size_t>(size_hint, 1)) {
    AppendSegment(size_hint);
  }
  writing_ = true;
  return last_->AvailableMemory().subspan(last_->End());
}

void TSegmentQueue::Advance(size_t count) {
  if (count == 0) return;
  if (!last_ || count > last_->GetWritableBytes()) throw ArgumentException("Count");
  last_->SetEnd(last_->End() + count);
}

bool TSegmentQueue::Commit() {
  writing_ = false;
  if (!last_) return false;
  const TVxSequencePosition written{last_, last_->End()};
  // Offsets are compared, not positions: the start of a new, still empty segment has the offset of
  // the previous end, and moving there would add no bytes.
  if (written.Offset() == tail_.Offset()) return false;
  tail_ = written;
  return true;
}

TVxReadOnlySequence TSegmentQueue::Readable() const {
  return first_ ? TVxReadOnlySequence(head_, tail_) : TVxReadOnlySequence();
}

void TSegmentQueue::AdvanceReader(TVxSequencePosition consumed, TVxSequencePosition examined) {
  CheckReaderPositions(consumed, examined);
  // Consumed bytes count as examined too, even when `examined` is null.
  examined_ = std::max({examined_, examined.Offset(), consumed.Offset()});
  if (!consumed) return;

  while (first_.get() != consumed.Segment) RecycleFirstSegment();
  head_ = consumed;
  // A used-up segment stays while the writer holds memory in it. Otherwise it goes at once: if it
  // ends at offset 100 and all 100 bytes are consumed, `head_` becomes index 0 of the next
  // segment, still offset 100.
  const bool in_use = writing_ && first_.get() == last_;
  if (consumed.Index == first_->End() && !in_use) RecycleFirstSegment();
}

void TSegmentQueue::Clear() {
  while (first_) RecycleFirstSegment();
  writing_ = false;
}

void TSegmentQueue::CheckReaderPositions(TVxSequencePosition consumed,
                                         TVxSequencePosition examined) const {
  constexpr const char* kAlreadyConsumed =
      "The PipeReader has already advanced past the provided position";
  constexpr const char* kAlreadyExamined =
      "The examined position cannot be less than the previously examined position";
  const auto require = [](bool condition, const char* message) {
    if (!condition) throw InvalidOperationException(message);
  };

  // These come first: a segment that has left the chain may have been freed.
  require(!consumed || Holds(consumed.Segment), kAlreadyConsumed);
  require(!examined || Holds(examined.Segment), kAlreadyExamined);

  if (examined) {
    require(consumed.Offset() <= examined.Offset(),
            "The examined position must be greater than or equal to the consumed position");
    require(examined_ <= examined.Offset() && examined.Offset() <= tail_.Offset(),
            kAlreadyExamined);
  }
  if (consumed) {
    require(head_.Offset() <= consumed.Offset() && consumed.Offset() <= tail_.Offset(),
            kAlreadyConsumed);
  }
}

bool TSegmentQueue::Holds(const TVxBufferSegment* segment) const {
  if (segment == tail_.Segment) return true;  // The usual case, without the walk.
  // The walk ends at the tail's segment, as later ones hold no committed bytes. In an empty chain
  // both ends are null and nothing is held.
  for (const TVxBufferSegment* held = first_.get(); held != tail_.Segment; held = held->Next()) {
    if (held == segment) return true;
  }
  return false;
}

void TSegmentQueue::AppendSegment(size_t size_hint) {
  std::unique_ptr<TVxBufferSegment> segment;
  if (spares_.empty()) {
    segment = std::make_unique<TVxBufferSegment>();
  } else {
    segment = std::move(spares_.back());
    spares_.pop_back();
  }
  segment->SetMemory(TVxMemoryPool::Shared().Rent(std::max(size_hint, minimum_segment_size_)));

  // `last_` takes the raw pointer before ownership moves into the chain.
  if (TVxBufferSegment* previous = std::exchange(last_, segment.get())) {
    previous->SetNext(std::move(segment));
  } else {
    first_ = std::move(segment);
    head_ = tail_ = {last_, 0};
  }
}

void TSegmentQueue::RecycleFirstSegment() {
  // TakeNext detaches the rest of the chain first, so that this segment can be reset or destroyed
  // alone.
  std::unique_ptr<TVxBufferSegment> segment = std::exchange(first_, first_->TakeNext());
  head_ = {first_.get(), 0};
  // The tail can lie in a used-up segment while the writer already holds a later one.
  if (tail_.Segment == segment.get()) tail_ = head_;
  if (!first_) {
    last_ = nullptr;
    examined_ = 0;  // The next chain counts from 0 again.
  }
  segment->ResetMemory();
  if (spares_.size() < kMaxSpareSegments) spares_.push_back(std::move(segment));
}

}  // namespace tazmir
