#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tazmir {

// A lock that its owner may take again, and that others wait for with a time-out.
class TSimpleSemaphore {
 public:
  // Whether the caller now holds it. A negative time-out has no limit; zero is a single try.
  [[nodiscard]] bool WaitFor(std::chrono::milliseconds timeout);

  // Once for each WaitFor that succeeded.
  void Release();

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::thread::id owner_;
  int level_ = 0;
};

// Counts the threads that are using something, so that another can wait until none is.
class TVxSemaphore {
 public:
  // Never blocks: any number of threads may hold it.
  void Acquire();

  // Does nothing when nobody holds it.
  void Release();

  // Returns once nobody holds it, and at once on the thread that was the first to take it. Any
  // other holder would wait for itself.
  void WaitForRelease();

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::thread::id first_holder_;
  int holders_ = 0;
};

}  // namespace tazmir
