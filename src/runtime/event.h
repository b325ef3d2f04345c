#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tazmir {

// Any negative time-out means this.
inline constexpr std::chrono::milliseconds kInfinite{-1};

// A flag that threads can wait for. It stays set until it is reset. Thread-safe, and a waiter that
// has seen it set may destroy it at once.
class TEvent {
 public:
  explicit TEvent(bool initially_set = false) : set_(initially_set) {}

  void SetEvent();
  void ResetEvent();

  // Whether the event was set in time. A time-out of zero only looks.
  bool WaitFor(std::chrono::milliseconds timeout = kInfinite) const;

  [[nodiscard]] bool IsSet() const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool set_;
};

}  // namespace tazmir
