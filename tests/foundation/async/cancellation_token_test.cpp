/*
 * Exercises a cancellation token from one thread and from several: callbacks, waiting,
 * unregistering, reset and destruction. The threaded tests must know that another thread is really
 * blocked, not merely slow to start, so a helper watches the thread's state in /proc before the
 * test goes on. Declaration order matters throughout, since the threads are joined by destructors
 * and use locals declared before them.
 */
#include "foundation/async/cancellation_token.h"

#include <unistd.h>

#include <atomic>
#include <thread>

#include "runtime/event.h"
#include "runtime/format.h"
#include "support/files.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;
using enum TVxCancellationTokenState;

// Runs an action on another thread. The constructor returns once that is blocked or has ended.
class TBlockedThread {
 public:
  // After the action the thread waits for its release, so an ended action also looks asleep and
  // the constructor returns in both cases. Ended() then tells which one it was.
  template <class Action>
  explicit TBlockedThread(Action action)
      : thread_([this, action] {
          id_ = ::gettid();
          action();
          ended_ = true;
          released_.WaitFor();
        }) {
    while (id_ == 0 || !IsAsleep()) std::this_thread::yield();
  }
  ~TBlockedThread() { released_.SetEvent(); }

  [[nodiscard]] bool Ended() const { return ended_; }

 private:
  // The state letter follows the bracketed thread name in the stat line, as in "12 (name) S 1"; S
  // is a sleep that a signal can interrupt.
  bool IsAsleep() const {
    const std::string status = test::ReadFile(Format("/proc/self/task/%d/stat", id_.load()));
    return status.find(") S ") != std::string::npos;
  }

  std::atomic<pid_t> id_ = 0;
  std::atomic<bool> ended_ = false;
  TEvent released_;
  // Stays last: the thread starts once the other members exist, and is joined before they are
  // destroyed.
  std::jthread thread_;
};

TEST(CancellationToken, RunsEachCallbackOnceUntilReset) {
  TVxCancellationToken token;
  std::string log;
  const TCancelCallback a = [&] { log += 'a'; };
  const TCancelCallback b = [&] { log += 'b'; };
  const TCancelCallback c = [&] { log += 'c'; };
  for (const auto& callback : {b, a, b, c, TCancelCallback()}) token.Register(callback);
  token.Unregister(c);
  token.WaitForCancel(0ms);

  token.Cancel();
  token.Cancel();
  // The second b and the empty callback add nothing, and c was unregistered. Registering c after
  // the cancel runs it at once.
  EXPECT_EQ(log, "ba");
  token.Register(c);
  EXPECT_EQ(log, "bac");
  EXPECT_RAISES(token.WaitForCancel(kInfinite), OperationCanceledException, "Operation canceled");

  token.Reset();
  token.ThrowIfCancellationRequested();
  token.Register(a);
  token.Cancel();
  EXPECT_EQ(log, "baca");
}

// A throwing callback does not stop the ones after it. The messages are joined by line breaks, and
// the empty one adds no line.
TEST(CancellationToken, GathersTheFailuresOfCallbacks) {
  TVxCancellationToken token;
  for (const char* message : {"", "a", "b"}) {
    token.Register([message] { throw InvalidDataException(message); });
  }
  EXPECT_RAISES(token.Cancel(), AggregateException, "a\r\nb");
  EXPECT_EQ(token.State(), ctsCanceled);
}

TEST(CancellationToken, ACallbackMayUseTheToken) {
  TVxCancellationToken token;
  const TCancelCallback later = [] { ADD_FAILURE() << "it was unregistered"; };
  const TCancelCallback first = [&] {
    EXPECT_EQ(token.State(), ctsNotifying);
    // Unregister waits for a running callback when another thread calls it, as tested below; here
    // it must not wait, or the callback would block on itself.
    token.Unregister(first);
    token.Unregister(later);
    token.Reset();
  };
  token.Register(first);
  token.Register(later);
  token.Cancel();
  EXPECT_EQ(token.State(), ctsInited);
}

// The callback owns a registration on the same token, so dropping the callback destroys that
// registration while the token is still at work.
TEST(CancellationToken, WhatACallbackCapturedMayUseTheTokenAsItGoes) {
  TVxCancellationToken token;
  token.Register([owned = std::make_shared<TCancellationRegistration>(&token, [] {})] {});
  token.Cancel();
  EXPECT_EQ(token.State(), ctsCanceled);
}

TEST(CancellationToken, UnregisterWaitsForTheRunningCallback) {
  TVxCancellationToken token;
  TEvent entered;
  TEvent may_leave;
  const TCancelCallback callback = [&] {
    entered.SetEvent();
    may_leave.WaitFor();
  };
  token.Register(callback);
  const std::jthread canceller([&] { token.Cancel(); });
  entered.WaitFor();

  const TBlockedThread remover([&] { token.Unregister(callback); });
  EXPECT_FALSE(remover.Ended());
  may_leave.SetEvent();
}

TEST(CancellationToken, AWaiterOutlivesTheToken) {
  auto token = std::make_unique<TVxCancellationToken>();
  const TBlockedThread waiter([&] { EXPECT_NO_THROW(token->WaitForCancel(kInfinite)); });
  EXPECT_FALSE(waiter.Ended());
  token->Unregister([] {});  // Takes the lock, which orders the waiter's start before what follows.
  token.reset();
}

TEST(CancellationToken, CancelRacesWaitingAndUnregistering) {
  for (int round = 0; round < 200; ++round) {
    TVxCancellationToken token;
    const std::jthread waiter(
        [&] { EXPECT_THROW(token.WaitForCancel(kInfinite), OperationCanceledException); });
    const std::jthread user([&] {
      while (!token.IsCancellationRequested()) {
        // Declared before the registration, so it outlives it. If the registration could go while
        // its callback still ran, the callback would write to freed memory.
        const auto calls = std::make_unique<int>();
        const TCancellationRegistration registration(&token, [&] { ++*calls; });
        std::this_thread::yield();
      }
    });
    const std::jthread canceller([&] { token.Cancel(); });
  }
}

}  // namespace
}  // namespace tazmir
