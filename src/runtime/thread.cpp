/*
 * Runs bodies on their own threads and carries calls from them to the main thread. Synchronize
 * queues a task and blocks on its future until the main thread serves the queue, in
 * CheckSynchronize or while joining. How a body ended is kept in a record that the TThread and the
 * running body share, so it outlives whichever goes first.
 */
#include "runtime/thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

#include "runtime/exception.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

const std::thread::id main_thread = std::this_thread::get_id();

// The calls that wait for the main thread.
class TMainQueue {
 public:
  static TMainQueue& Instance() {
    static Immortal<TMainQueue> queue;
    return *queue;
  }

  // Keeps only a reference to `action`, so the caller must keep it alive until the future is
  // ready; Synchronize does so by blocking. The lock is held until the call is queued, so a woken
  // waiter finds it.
  std::future<void> Post(const std::function<void()>& action) {
    const std::lock_guard lock(mutex_);
    changed_.notify_all();
    return calls_.emplace_back(std::cref(action)).get_future();
  }

  bool Serve() {
    std::unique_lock lock(mutex_);
    return Serve(lock);
  }

  // Whoever sets `done` calls Wake afterwards.
  void ServeUntil(const std::atomic<bool>& done) {
    std::unique_lock lock(mutex_);
    // The flag is tested under the mutex that Wake also takes, so a wake-up cannot fall between
    // the test and the wait.
    while (!done) {
      if (!Serve(lock)) changed_.wait(lock);
    }
  }

  void Wake() {
    const std::lock_guard lock(mutex_);
    changed_.notify_all();
  }

 private:
  bool Serve(std::unique_lock<std::mutex>& lock) {
    const bool any = !calls_.empty();
    while (!calls_.empty()) {
      // The call leaves the queue before the lock is dropped, so a nested Serve cannot run it
      // twice. It runs unlocked because it may use the queue itself, and its exception goes into
      // the future.
      std::packaged_task<void()> call = std::move(calls_.front());
      calls_.pop_front();
      lock.unlock();
      call();
      lock.lock();
    }
    return any;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::packaged_task<void()>> calls_;
};

}  // namespace

struct TThread::TOutcome {
  std::exception_ptr error;  // Written before `finished`.
  std::atomic<bool> finished = false;
};

TThread::TThread(std::function<void()> body)
    : outcome_(std::make_shared<TOutcome>()),
      thread_([outcome = outcome_, body = std::move(body)]() mutable {
        try {
          body();
        } catch (...) {
          outcome->error = std::current_exception();
        }
        // The captures may own this TThread, and their destructors may call Synchronize.
        body = nullptr;
        outcome->finished = true;
        TMainQueue::Instance().Wake();
      }) {}

TThread& TThread::operator=(TThread&& other) noexcept {
  if (this != &other) {
    // Assigning to a std::thread that is still joinable would terminate the program.
    Join();
    outcome_ = std::move(other.outcome_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void TThread::Join() noexcept {
  if (!Joinable()) return;
  // A thread cannot join itself: the attempt would throw, and noexcept would turn that into
  // termination.
  if (IsCurrent()) {
    thread_.detach();
    return;
  }
  // A call served below may join or destroy this object.
  std::thread thread = std::move(thread_);
  const std::shared_ptr<TOutcome> outcome = outcome_;
  // A body blocked in Synchronize needs the main thread, so a plain join here would deadlock.
  if (IsMainThread()) TMainQueue::Instance().ServeUntil(outcome->finished);
  thread.join();
}

bool TThread::Finished() const { return !outcome_ || outcome_->finished; }

std::exception_ptr TThread::FatalException() const {
  // `error` may be read only once `finished` is seen, as the body's thread may still be writing it
  // before that.
  return outcome_ && outcome_->finished ? outcome_->error : nullptr;
}

bool IsMainThread() { return std::this_thread::get_id() == main_thread; }

void Synchronize(const std::function<void()>& action) {
  if (IsMainThread()) {
    // Queueing would make the main thread wait for itself.
    action();
  } else {
    TMainQueue::Instance().Post(action).get();
  }
}

bool CheckSynchronize() {
  TAZMIR_CHECK(IsMainThread());
  return TMainQueue::Instance().Serve();
}

}  // namespace tazmir
