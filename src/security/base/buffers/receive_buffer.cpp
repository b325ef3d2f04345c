/*
 * Stores a byte stream in a deque of equal blocks, so that appending leaves the bytes already
 * queued where they are. `read_position_` and `length_` mark what is unread: Write extends the
 * length, while Read and ReadToStream take runs from RunAt and consume them through Drop. `mutex_`
 * guards this state and `closed_`, and `changed_` wakes the waiters after a write or a close. The
 * handler has a lock of its own.
 */
#include "security/base/buffers/receive_buffer.h"

#include <algorithm>
#include <utility>

#include "runtime/stream.h"
#include "security/base/buffers/memory_ref.h"
#include "security/base/timed_wait.h"

namespace tazmir {

TReceiveBuffer::TReceiveBuffer(size_t block_size) : block_size_(block_size) {
  TAZMIR_CHECK(block_size > 0);
}

void TReceiveBuffer::Write(ByteView data) {
  if (data.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    while (!data.empty()) {
      const size_t end = read_position_ + length_;
      // `end` counts from the start of the first block and equals the capacity when there is no
      // block or the last one is full. With blocks of 4, a read position of 3 and 5 bytes queued,
      // `end` is 8, so a third block is added. Otherwise the free space is in the last block.
      if (end == blocks_.size() * block_size_) {
        blocks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(block_size_));
      }
      const size_t used = end % block_size_;
      const size_t count = std::min(data.size(), block_size_ - used);
      CopyBytes(data.first(count), blocks_.back().get() + used);
      data = data.subspan(count);
      length_ += count;
    }
    changed_.notify_all();
  }
  // `mutex_` is released by now: it is not recursive, so a handler that calls Read would otherwise
  // lock it twice.
  const std::lock_guard lock(handler_mutex_);
  if (on_data_received_) on_data_received_();
}

size_t TReceiveBuffer::Read(ByteSpan buffer) {
  const std::lock_guard lock(mutex_);
  const size_t total = std::min(buffer.size(), length_);
  for (size_t copied = 0; copied < total;) {
    const ByteView run = RunAt(copied);
    const size_t count = std::min(run.size(), total - copied);
    CopyBytes(run.first(count), buffer.data() + copied);
    copied += count;
  }
  Drop(total);
  return total;
}

size_t TReceiveBuffer::Skip(size_t count) {
  const std::lock_guard lock(mutex_);
  count = std::min(count, length_);
  Drop(count);
  return count;
}

size_t TReceiveBuffer::ReadToStream(TStream& stream) {
  size_t total = 0;
  std::unique_lock lock(mutex_);
  while (length_ > 0) {
    // A slow stream must not hold up the writer, and only this thread drops blocks.
    const ByteView run = RunAt(0);
    // Write may add blocks meanwhile, but the array behind `run` stays put. If the stream throws,
    // this run is still queued.
    lock.unlock();
    stream.WriteBuffer(run);
    lock.lock();
    Drop(run.size());
    total += run.size();
  }
  return total;
}

size_t TReceiveBuffer::GetDataLength() const {
  const std::lock_guard lock(mutex_);
  return length_;
}

uint8_t TReceiveBuffer::PeekByte(size_t offset) const {
  const std::lock_guard lock(mutex_);
  // Checked first because RunAt subtracts the offset from `length_`, which would wrap around.
  if (offset >= length_) throw EVxError(TVxErrorCode::seNotEnoughData);
  return RunAt(offset).front();
}

std::optional<size_t> TReceiveBuffer::IndexOfByte(uint8_t value, size_t start) const {
  const std::lock_guard lock(mutex_);
  while (start < length_) {
    const ByteView run = RunAt(start);
    if (const auto index = TVxMemoryRefHelper::IndexOf(run, value)) return start + *index;
    start += run.size();
  }
  return std::nullopt;
}

TVxErrorCode TReceiveBuffer::WaitForDataEx(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  TimedWait(changed_, lock, timeout, [&] { return length_ >= count || closed_; });
  if (length_ >= count) return TVxErrorCode::seSuccess;
  return closed_ && timeout.count() != 0 ? TVxErrorCode::seSocketClosed
                                         : TVxErrorCode::seConnectionTimeout;
}

void TReceiveBuffer::Close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void TReceiveBuffer::SetOnDataReceived(TCallback<void()> handler) {
  const std::lock_guard lock(handler_mutex_);
  on_data_received_ = std::move(handler);
}

// `offset` must be below `length_`. With blocks of 4, a read position of 3 and 6 bytes queued,
// offset 2 is position 5: index 1 of the second block, with 3 bytes to its end.
ByteView TReceiveBuffer::RunAt(size_t offset) const {
  const size_t position = read_position_ + offset;
  const size_t index = position % block_size_;
  return {blocks_[position / block_size_].get() + index,
          std::min(block_size_ - index, length_ - offset)};
}

// `count` must not exceed `length_`. With three blocks of 4, dropping 6 from position 3 gives 9,
// which frees two blocks and leaves position 1.
void TReceiveBuffer::Drop(size_t count) {
  read_position_ += count;
  length_ -= count;
  // The last block stays, to be filled again from its start.
  for (; read_position_ >= block_size_ && blocks_.size() > 1; read_position_ -= block_size_) {
    blocks_.pop_front();
  }
  if (length_ == 0) read_position_ = 0;
}

}  // namespace tazmir
