#include "runtime/event.h"

namespace tazmir {

void TEvent::SetEvent() {
  // Notifying under the lock keeps a woken waiter from destroying the event too early.
  const std::lock_guard lock(mutex_);
  set_ = true;
  changed_.notify_all();
}

void TEvent::ResetEvent() {
  const std::lock_guard lock(mutex_);
  set_ = false;
}

bool TEvent::WaitFor(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  const auto is_set = [this] { return set_; };
  if (timeout.count() >= 0) return changed_.wait_for(lock, timeout, is_set);
  changed_.wait(lock, is_set);
  return true;
}

bool TEvent::IsSet() const {
  const std::lock_guard lock(mutex_);
  return set_;
}

}  // namespace tazmir
