/*
 * Tests the semaphores, the interval timer and the asynchronous event queue with real threads.
 * Events act as gates that hold a thread at a known point, so most orders are forced rather than
 * hoped for. Short waits of 20 ms check that something does not happen, and long ones bound what
 * must happen. Handlers capture local variables by reference, so these are declared before the
 * timer or processor that calls them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "runtime/event.h"
#include "runtime/utility.h"
#include "security/base/async_event.h"
#include "security/base/interval_processor.h"
#include "security/base/semaphores.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;
using enum TVxEventCallMode;

// Waits for an expected event end as soon as it comes, so this long limit costs time only when a
// test fails.
constexpr auto kPatience = 30s;

// The returned future waits for its thread when it is destroyed, so the action must be able to
// finish before the test leaves its scope.
template <class Action>
auto OnOtherThread(Action action) {
  return std::async(std::launch::async, action);
}

TEST(SimpleSemaphore, IsFreeOnlyAfterTheOwnersLastRelease) {
  TSimpleSemaphore semaphore;
  // The same thread gets the semaphore twice without blocking and then owes two releases.
  ASSERT_TRUE(semaphore.WaitFor(0ms) && semaphore.WaitFor(0ms));
  semaphore.Release();
  EXPECT_FALSE(OnOtherThread([&] { return semaphore.WaitFor(1ms); }).get());
  auto waiter = OnOtherThread([&] { return semaphore.WaitFor(kInfinite); });
  semaphore.Release();
  EXPECT_TRUE(waiter.get());
}

TEST(VxSemaphore, OthersWaitForTheLastHolder) {
  TVxSemaphore semaphore;
  // A release without a holder must not be counted. If it took the count to -1, two acquires and
  // one release would bring it to 0 and let the waiter through too early.
  semaphore.Release();
  semaphore.Acquire();
  semaphore.Acquire();
  // The holder itself is not blocked, although it has acquired twice.
  semaphore.WaitForRelease();
  auto waiter = OnOtherThread([&] { semaphore.WaitForRelease(); });
  semaphore.Release();
  EXPECT_EQ(waiter.wait_for(20ms), std::future_status::timeout);
  semaphore.Release();
  waiter.get();
}

// An event that can be rung through a bound callback. The callback keeps the address of the bell,
// so the bell must outlive it, and that same address serves as the owner when events are
// withdrawn.
struct Bell {
  void Ring() { rung.SetEvent(); }
  TCallback<void()> Handler() { return TCallback<void()>::Bind<&Bell::Ring>(this); }

  TEvent rung;
};

TEST(IntervalProcessor, NewSettingsTakeEffectAtOnce) {
  Bell first;
  Bell second;
  TVxIntervalProcessor timer;
  timer.SetInterval(1h);
  timer.SetOnTimer(first.Handler());
  // The timer is already waiting for an hour. The change has to wake it, or the first bell would
  // stay silent beyond the patience of the test.
  timer.SetInterval(1ms);
  EXPECT_TRUE(first.rung.WaitFor(kPatience));
  timer.SetOnTimer(second.Handler());
  EXPECT_TRUE(second.rung.WaitFor(kPatience));
}

TEST(IntervalProcessor, StopsWhenDisabledOrWithoutIntervalOrAfterAnError) {
  using Stop = void (*)(TVxIntervalProcessor&);
  // The plus turns each lambda into a plain function pointer, which gives the list a single
  // element type. The third way to stop is an exception that leaves the handler.
  for (const Stop stop : {+[](TVxIntervalProcessor& timer) { timer.SetEnabled(false); },
                          +[](TVxIntervalProcessor& timer) { timer.SetInterval(0ms); },
                          +[](TVxIntervalProcessor&) { throw EAbort(); }}) {
    TEvent first_call;
    TEvent second_call;
    TVxIntervalProcessor timer;
    timer.SetInterval(1ms);
    timer.SetOnTimer([&] {
      (first_call.IsSet() ? second_call : first_call).SetEvent();
      stop(timer);
    });
    ASSERT_TRUE(first_call.WaitFor(kPatience));
    // At an interval of 1 ms, a timer that had not stopped would have had time for several more
    // calls.
    EXPECT_FALSE(second_call.WaitFor(20ms));
  }
}

TEST(IntervalProcessor, HandlerMayDestroyIt) {
  TEvent armed;
  TEvent destroyed;
  auto timer = std::make_unique<TVxIntervalProcessor>();
  timer->SetInterval(1ms);
  timer->SetOnTimer([&] {
    // Holds the handler back until the main thread has returned from SetOnTimer and no longer uses
    // the timer.
    armed.WaitFor();
    // The destructor runs inside the timer's own call, so it can't wait for that call to end. The
    // handler still uses its captures afterwards and has to stay alive until it returns.
    timer.reset();
    destroyed.SetEvent();
  });
  armed.SetEvent();
  EXPECT_TRUE(destroyed.WaitFor(kPatience));
}

TEST(AsyncEventProcessor, KeepsOrderMergesEqualCallsAndSurvivesErrors) {
  std::string calls;
  TEvent gate;
  TVxAsyncEventProcessor processor;
  const auto append = [&](char c) { return TAsyncCall([&calls, c] { calls += c; }); };
  const TAsyncCall twice = append('a');
  const TAsyncCall removed = append('x');
  // Keeps the processor busy, so that the posts and the removal below all meet a waiting queue.
  processor.Post([&] { gate.WaitFor(); });
  // The second "twice" equals one still queued and is merged into it, and the empty call adds
  // nothing. After the removal "a" and "b" are left.
  for (const auto& call : {twice, removed, append('b'), twice, TAsyncCall()}) processor.Post(call);
  processor.Post([] { throw EAbort(); });
  // This runs after the first "a" is done, so the new post is not merged. It lands behind "c",
  // which was queued before the gate opened, and gives "abca".
  processor.Post([&] { processor.Post(twice); });
  processor.Post(append('c'));
  processor.Remove(removed);
  gate.SetEvent();
  processor.ProcessAll();
  EXPECT_EQ(calls, "abca");
}

TEST(AsyncEventProcessor, RemoveWaitsForARunningCallThatRepostsItself) {
  TEvent started;
  TEvent gate;
  int runs = 0;
  TAsyncCall call;
  TVxAsyncEventProcessor processor;
  call = [&] {
    started.SetEvent();
    gate.WaitFor();
    ++runs;
    // Removal from within the call must return at once, since it would otherwise wait for itself.
    // The post after it tries to slip back in while the other thread is still waiting in Remove.
    processor.Remove(call);
    processor.Post(call);
  };
  processor.Post(call);
  started.WaitFor();
  auto remover = OnOtherThread([&] { processor.Remove(call); });
  EXPECT_EQ(remover.wait_for(20ms), std::future_status::timeout);
  gate.SetEvent();
  remover.get();

  const int runs_at_removal = runs;
  processor.ProcessAll();
  EXPECT_EQ(runs, runs_at_removal);
}

// Tells on which thread it is notified; the promise breaks when it is destroyed before that.
class ThreadProbe : public TVxAsyncEvent {
 public:
  static std::future<std::thread::id> Fire(TVxEventCallMode mode, const void* owner = nullptr) {
    auto probe = std::make_unique<ThreadProbe>();
    // The future must be taken before the probe is moved into the queue, which may notify and
    // destroy it at once.
    auto thread = probe->thread_.get_future();
    TVxAsyncEvent::Fire(std::move(probe), mode, owner);
    return thread;
  }

 private:
  void Notify() override { thread_.set_value(std::this_thread::get_id()); }

  std::promise<std::thread::id> thread_;
};

TEST(AsyncEvent, ModeChoosesTheThread) {
  EXPECT_RAISES(ThreadProbe::Fire(ecAsynchronous), Exception,
                "Async event processor must be started");
  StartAsyncEventProcessor();
  const ScopeExit stop(StopAsyncEventProcessor);
  const std::thread::id main_thread = std::this_thread::get_id();
  EXPECT_NE(ThreadProbe::Fire(ecAsynchronous).get(), main_thread);
  TThread([&] {
    // The main thread is waiting in Join at this point, so a synchronous event has to be served
    // from within that wait.
    EXPECT_EQ(ThreadProbe::Fire(ecSynchronous).get(), main_thread);
    EXPECT_EQ(ThreadProbe::Fire(ecDirectly).get(), std::this_thread::get_id());
  }).Join();
}

TEST(AsyncEvent, OwnerWithdrawsWhatIsStillQueued) {
  TEvent gate;
  Bell owner;
  StartAsyncEventProcessor();
  const ScopeExit stop(StopAsyncEventProcessor);
  PostAsyncEvent([&] { gate.WaitFor(); });
  PostAsyncEvent(owner.Handler());
  auto withdrawn = ThreadProbe::Fire(ecAsynchronous, &owner);
  auto kept = ThreadProbe::Fire(ecAsynchronous);
  RemoveAsyncEventsOf(&owner);
  gate.SetEvent();
  // The kept probe was queued last, so once it has fired, whatever of the owner's had remained in
  // the queue would have run.
  kept.get();
  // A withdrawn event is destroyed without being notified, which breaks its promise and makes get
  // throw.
  EXPECT_THROW(withdrawn.get(), std::future_error);
  EXPECT_FALSE(owner.rung.IsSet());
}

}  // namespace
}  // namespace tazmir
