#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tazmir {

// Waits for `ready` to hold, up to one deadline, and tells whether it does. A negative time-out has
// no limit, and one of zero only looks.
template <class Predicate>
bool TimedWait(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
               std::chrono::milliseconds timeout, Predicate ready) {
  if (timeout.count() == 0) return ready();
  if (timeout.count() > 0) return changed.wait_for(lock, timeout, ready);
  changed.wait(lock, ready);
  return true;
}

}  // namespace tazmir
