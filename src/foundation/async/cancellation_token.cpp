/*
 * Carries a cancel request from one thread to others that wait or have registered callbacks. The
 * state sits in TShared behind one mutex and one condition variable, and operations that wait or
 * call out copy the shared_ptr first. A callback moves from registered to due when Cancel starts,
 * and to running while RunNext calls it; Unregister withdraws it from the first two and waits for
 * the third. The mutex is free during each call, so the lists and the state may have changed
 * afterwards.
 */
#include "foundation/async/cancellation_token.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "runtime/utility.h"

namespace tazmir {

using enum TVxCancellationTokenState;

// Whatever waits or calls out holds a share of this, and so may outlast the token.
struct TVxCancellationToken::TShared {
  // Points at the local copy in RunNext, so the entry must be erased before that copy is
  // destroyed.
  struct TCall {
    const TCancelCallback* callback;
    std::thread::id thread;
  };

  // Runs the first due callback. `lock` is held before and after, but neither while
  // the callback runs nor while what it captured is destroyed.
  void RunNext(std::unique_lock<std::mutex>& lock, ExceptionArray& failures);

  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<TVxCancellationTokenState> state = ctsInited;  // Written under the mutex.
  bool abandoned = false;
  std::list<TCancelCallback> registered;
  std::list<TCancelCallback> due;  // Taken by Cancel but not started: they can still be withdrawn.
  std::list<TCall> running;
};

void TVxCancellationToken::TShared::RunNext(std::unique_lock<std::mutex>& lock,
                                            ExceptionArray& failures) {
  // Declared first so that it runs last, after finish has taken and released the mutex and the
  // callback's captures are gone. Locking any earlier would make finish wait for its own thread.
  const ScopeExit relock([&] {
    if (!lock) lock.lock();
  });
  const TCancelCallback callback = std::move(due.front());
  due.pop_front();
  const auto call = running.insert(running.end(), {&callback, std::this_thread::get_id()});
  lock.unlock();

  const ScopeExit finish([&] {
    const std::lock_guard guard(mutex);
    running.erase(call);
    changed.notify_all();
  });
  try {
    callback();
  } catch (const Exception& error) {
    // The caught object ends with this handler, so the list keeps a clone.
    failures.push_back(CloneException(&error));
  }
}

TVxCancellationToken::TVxCancellationToken() : shared_(std::make_shared<TShared>()) {}

TVxCancellationToken::~TVxCancellationToken() {
  const std::lock_guard lock(shared_->mutex);
  shared_->abandoned = true;
  shared_->changed.notify_all();
}

TVxCancellationTokenState TVxCancellationToken::State() const { return shared_->state; }

bool TVxCancellationToken::IsCancellationRequested() const { return State() != ctsInited; }

void TVxCancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

void TVxCancellationToken::Cancel() {
  // A callback may destroy the token, so from here on only this copy is used.
  const auto shared = shared_;
  std::unique_lock lock(shared->mutex);
  if (shared->state != ctsInited) return;
  shared->state = ctsNotifying;
  shared->changed.notify_all();
  shared->due.splice(shared->due.end(), shared->registered);

  // Runs under the lock, because RunNext takes it again on every way out. The list still has
  // entries only when an exception left the loop.
  const ScopeExit finish([&] {
    shared->due.clear();
    if (shared->state == ctsNotifying) shared->state = ctsCanceled;  // Unless it was reset since.
  });
  ExceptionArray failures;
  while (!shared->due.empty()) shared->RunNext(lock, failures);
  if (!failures.empty()) throw AggregateException(std::move(failures));
}

void TVxCancellationToken::Register(const TCancelCallback& callback) {
  if (!callback) return;
  std::unique_lock lock(shared_->mutex);
  // The test and the insertion share one lock, so Cancel either finds the callback in the list or
  // is noticed here; none can fall in between.
  if (shared_->state != ctsInited) {
    lock.unlock();
    callback();
  } else if (std::ranges::find(shared_->registered, callback) == shared_->registered.end()) {
    shared_->registered.push_back(callback);
  }
}

void TVxCancellationToken::Unregister(const TCancelCallback& callback) {
  const auto shared = shared_;
  std::unique_lock lock(shared->mutex);
  shared->registered.remove(callback);
  shared->due.remove(callback);
  // A call on this very thread is left out, or a callback that unregisters itself would wait for
  // its own end.
  shared->changed.wait(lock, [&] {
    return std::ranges::none_of(shared->running, [&](const TShared::TCall& call) {
      return *call.callback == callback && call.thread != std::this_thread::get_id();
    });
  });
}

void TVxCancellationToken::WaitForCancel(std::chrono::milliseconds timeout) const {
  const auto shared = shared_;
  std::unique_lock lock(shared->mutex);
  const auto is_over = [&] { return shared->state != ctsInited || shared->abandoned; };
  if (timeout.count() < 0) {
    shared->changed.wait(lock, is_over);
  } else {
    shared->changed.wait_for(lock, timeout, is_over);
  }
  // Looks at the state and not at how the wait ended, so a token cancelled earlier raises even
  // with a time-out of 0, and a destroyed one that was not cancelled returns.
  if (shared->state != ctsInited) throw OperationCanceledException();
}

void TVxCancellationToken::Reset() {
  std::list<TCancelCallback> dropped;  // What they capture is destroyed outside the lock.
  const std::lock_guard lock(shared_->mutex);
  shared_->state = ctsInited;
  // Callbacks already in due are left to the Cancel that took them.
  dropped.swap(shared_->registered);
}

}  // namespace tazmir
