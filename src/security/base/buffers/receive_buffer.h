#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "runtime/bytes.h"
#include "runtime/callback.h"
#include "security/base/error.h"

namespace tazmir {

class TStream;

// A queue of received bytes, kept in blocks of one size, that a reader can wait on.
//
// One thread at a time takes bytes out. Everything else is safe from any thread.
class TReceiveBuffer {
 public:
  explicit TReceiveBuffer(size_t block_size);

  // Appends, wakes the waiters and calls OnDataReceived. Writing nothing does none of that.
  void Write(ByteView data);

  // These take what is there, never wait, and return how many bytes that was.
  size_t Read(ByteSpan buffer);
  size_t Skip(size_t count);
  size_t ReadToStream(TStream& stream);

  [[nodiscard]] size_t GetDataLength() const;

  // Offsets count from the next unread byte. PeekByte raises seNotEnoughData past the last.
  [[nodiscard]] uint8_t PeekByte(size_t offset) const;
  [[nodiscard]] std::optional<size_t> IndexOfByte(uint8_t value, size_t start = 0) const;

  // Waits until `count` bytes are buffered, and gives seSuccess, seSocketClosed or
  // seConnectionTimeout. A negative time-out has no limit. One of zero only counts the bytes, and
  // so never gives seSocketClosed.
  [[nodiscard]] TVxErrorCode WaitForDataEx(size_t count, std::chrono::milliseconds timeout) const;
  [[nodiscard]] bool WaitForData(size_t count, std::chrono::milliseconds timeout) const {
    return WaitForDataEx(count, timeout) == TVxErrorCode::seSuccess;
  }

  // Ends the waits that the buffered bytes do not satisfy. Those bytes stay readable.
  void Close();

  // The handler runs on the writer's thread and may use the buffer. Setting another waits for it.
  void SetOnDataReceived(TCallback<void()> handler);

 private:
  // The buffered bytes from `offset` to the end of their block. These two need `mutex_` held.
  [[nodiscard]] ByteView RunAt(size_t offset) const;
  void Drop(size_t count);

  const size_t block_size_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<std::unique_ptr<uint8_t[]>> blocks_;  // The oldest first.
  size_t read_position_ = 0;                       // In the first block.
  size_t length_ = 0;
  bool closed_ = false;

  std::recursive_mutex handler_mutex_;
  TCallback<void()> on_data_received_;
};

}  // namespace tazmir
