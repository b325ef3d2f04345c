#include "security/base/semaphores.h"

#include "runtime/exception.h"
#include "security/base/timed_wait.h"

namespace tazmir {

bool TSimpleSemaphore::WaitFor(std::chrono::milliseconds timeout) {
  const std::thread::id caller = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  if (!TimedWait(released_, lock, timeout, [&] { return level_ == 0 || owner_ == caller; })) {
    return false;
  }
  owner_ = caller;
  ++level_;
  return true;
}

void TSimpleSemaphore::Release() {
  const std::lock_guard lock(mutex_);
  TAZMIR_CHECK(level_ > 0);
  if (--level_ == 0) released_.notify_all();
}

void TVxSemaphore::Acquire() {
  const std::lock_guard lock(mutex_);
  if (holders_++ == 0) first_holder_ = std::this_thread::get_id();
}

void TVxSemaphore::Release() {
  const std::lock_guard lock(mutex_);
  if (holders_ > 0 && --holders_ == 0) released_.notify_all();
}

void TVxSemaphore::WaitForRelease() {
  std::unique_lock lock(mutex_);
  if (first_holder_ == std::this_thread::get_id()) return;
  released_.wait(lock, [&] { return holders_ == 0; });
}

}  // namespace tazmir
