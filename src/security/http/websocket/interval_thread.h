// The worker thread of a WebSocket client: the heartbeat and the watchdog.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "foundation/async/cancellation_token.h"
#include "runtime/thread.h"

namespace tazmir {

class TVxWebSocketClient;

// The random delay before the next reconnection, after one that failed: half as long again, and at
// least 1 ms longer, until it reaches two minutes.
[[nodiscard]] std::chrono::milliseconds GrownReconnectionDelay(std::chrono::milliseconds delay);

// While the client is open it pings every HeartBeatOptions.Interval seconds, and drops the
// connection when no pong has come for HeartBeatOptions.Timeout seconds. After a loss it connects
// again, as WatchDogOptions say, and gives up with OnConnectFail when the attempts are used up.
//
// The options are read on every pass. Stop ends every wait at once, a reconnection in progress
// too, and the thread ends soon after; the destructor stops it and waits. Thread-safe.
class TVxWSConnectionIntervalThread {
 public:
  explicit TVxWSConnectionIntervalThread(TVxWebSocketClient& client);
  TVxWSConnectionIntervalThread(const TVxWSConnectionIntervalThread&) = delete;
  TVxWSConnectionIntervalThread& operator=(const TVxWSConnectionIntervalThread&) = delete;
  ~TVxWSConnectionIntervalThread();

  void Wake();
  void Stop();

  [[nodiscard]] bool Stopped() const;
  [[nodiscard]] bool Finished() const { return finished_; }
  [[nodiscard]] bool IsCurrent() const { return thread_.IsCurrent(); }

 private:
  void Run();
  bool Heartbeat();

  // False once stopped. A negative time-out has no limit.
  bool Sleep(std::chrono::milliseconds timeout);
  bool WaitForClose();

  TVxWebSocketClient& client_;
  mutable std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
  bool stopped_ = false;
  std::atomic<bool> finished_ = false;
  TVxCancellationToken stop_;  // Breaks off a reconnection.
  int ticks_ = 0;
  std::chrono::milliseconds wait_;
  TThread thread_;  // Last: it starts once the rest is made.
};

}  // namespace tazmir
