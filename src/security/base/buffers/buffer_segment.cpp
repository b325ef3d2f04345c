#include "security/base/buffers/buffer_segment.h"

#include <utility>

#include "foundation/errors.h"

namespace tazmir {

void TVxBufferSegment::ResetMemory() noexcept {
  // One by one, since a long chain would overflow the stack if each freed the next.
  while (next_) next_ = next_->TakeNext();
  TVxMemoryPool::Shared().Return(std::exchange(block_, {}));
  end_ = 0;
  running_index_ = 0;
}

void TVxBufferSegment::SetEnd(size_t end) {
  if (end > block_.Size) throw ArgumentException();
  end_ = end;
}

void TVxBufferSegment::SetNext(std::unique_ptr<TVxBufferSegment> next) {
  next_ = std::move(next);
  for (const TVxBufferSegment* segment = this; segment->next_; segment = segment->Next()) {
    segment->next_->running_index_ = segment->running_index_ + segment->end_;
  }
}

}  // namespace tazmir
