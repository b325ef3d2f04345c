/*
 * Checks events, threads and bound callbacks. Threads are coordinated through events rather than
 * delays, and the main thread takes part in the hand-over of work from a worker.
 */
#include "runtime/thread.h"

#include "runtime/callback.h"
#include "runtime/event.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;

TEST(Event, StaysSetUntilReset) {
  TEvent event;
  EXPECT_FALSE(event.WaitFor(0ms));
  const TThread setter([&] { event.SetEvent(); });
  // The second wait, with no time allowed, shows that the first did not clear the event.
  EXPECT_TRUE(event.WaitFor() && event.WaitFor(0ms));
  event.ResetEvent();
  EXPECT_FALSE(event.WaitFor(1ms));
}

TEST(Thread, MayDestroyItself) {
  TEvent started;
  // Shared and captured by value, because the worker may still be inside SetEvent when the test
  // returns and its locals go away.
  const auto ended = std::make_shared<TEvent>();
  std::unique_ptr<TThread> thread;
  thread = std::make_unique<TThread>([&, ended] {
    // Holds the worker back until the pointer has been assigned. Otherwise it could reset an empty
    // pointer while the assignment is still under way.
    started.WaitFor();
    thread.reset();
    ended->SetEvent();
  });
  started.SetEvent();
  EXPECT_TRUE(ended->WaitFor());
}

TEST(Thread, JoinServesSynchronizeAndKeepsTheException) {
  bool on_main_thread = false;
  TThread thread([&] {
    Synchronize([&] {
      on_main_thread = IsMainThread();
      throw EConvertError("from main");
    });
  });
  // The worker waits for its call to run on the main thread, so Join has to serve such calls or
  // both would wait forever. The exception travels back to the worker, ends it and is kept.
  thread.Join();
  EXPECT_TRUE(on_main_thread);
  EXPECT_RAISES(std::rethrow_exception(thread.FatalException()), EConvertError, "from main");
}

TEST(Callback, ComparesByObjectAndMethod) {
  struct Counter {
    int Add(int n) { return total += n; }
    int Subtract(int n) { return total -= n; }
    int total = 0;
  } a, b;
  using Handler = TCallback<int(int)>;
  // Equality needs both the same object and the same method, as the two mismatches below show.
  const Handler add = Handler::Bind<&Counter::Add>(&a);
  EXPECT_EQ(add(2), 2);
  EXPECT_TRUE(add == Handler::Bind<&Counter::Add>(&a));
  EXPECT_FALSE(add == Handler::Bind<&Counter::Add>(&b));
  EXPECT_FALSE(add == Handler::Bind<&Counter::Subtract>(&a));
}

}  // namespace
}  // namespace tazmir
