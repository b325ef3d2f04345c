/*
 * Keeps a client's connection alive from one worker thread. Each pass of Run sleeps for wait_,
 * then lets Heartbeat deal with an open connection, or else prepares or makes an attempt to
 * reconnect; each step sets wait_ for the next sleep. Wake and Stop set flags under mutex_ and
 * notify, which ends a sleep early. Only the worker touches wait_ and ticks_ once it runs.
 */
#include "security/http/websocket/interval_thread.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/time/tick_count.h"
#include "runtime/event.h"
#include "security/base/timed_wait.h"
#include "security/crypto/bytes/random.h"
#include "security/http/connection/secure_connection.h"
#include "security/http/websocket/websocket_client.h"

namespace tazmir {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kHeartbeatStep{1000};
constexpr milliseconds kMaxGrowingDelay{120000};
constexpr int32_t kUnlimitedAttempts = std::numeric_limits<int32_t>::max();

// A tick count that wrapped around since the ping still counts as an answer.
bool Answered(uint32_t ping, uint32_t pong) {
  // For example, a ping at 0xFFFFFF00 is answered by a pong at 0x100.
  return pong >= ping || (ping > 0xF0000000 && pong != 0 && pong < 0x10000000);
}

}  // namespace

milliseconds GrownReconnectionDelay(milliseconds delay) {
  // The limit is tested before growing, so the last step may pass it: 5000 ms becomes 7500, but
  // 100000 becomes 150000 and then stays.
  if (delay >= kMaxGrowingDelay) return delay;
  return delay + std::max(milliseconds(1), delay / 2);
}

TVxWSConnectionIntervalThread::TVxWSConnectionIntervalThread(TVxWebSocketClient& client)
    : client_(client), wait_(kInfinite), thread_([this] { Run(); }) {}

TVxWSConnectionIntervalThread::~TVxWSConnectionIntervalThread() {
  Stop();
  thread_.Join();
}

void TVxWSConnectionIntervalThread::Wake() {
  {
    const std::lock_guard lock(mutex_);
    wake_ = true;
  }
  woken_.notify_all();
}

void TVxWSConnectionIntervalThread::Stop() {
  {
    const std::lock_guard lock(mutex_);
    // Only the first call goes on to notify and cancel.
    if (std::exchange(stopped_, true)) return;
  }
  woken_.notify_all();
  // During a reconnection the thread is not waiting on woken_, so the notification alone would not
  // reach it.
  stop_.Cancel();
}

bool TVxWSConnectionIntervalThread::Stopped() const {
  const std::lock_guard lock(mutex_);
  return stopped_;
}

bool TVxWSConnectionIntervalThread::Sleep(milliseconds timeout) {
  std::unique_lock lock(mutex_);
  (void)TimedWait(woken_, lock, timeout, [this] { return wake_ || stopped_; });
  // The flag stays set until a wait consumes it, so a Wake that comes before the sleep is not lost
  // but ends it at once.
  wake_ = false;
  return !stopped_;
}

bool TVxWSConnectionIntervalThread::WaitForClose() {
  // The client wakes this thread whenever it signals its close event.
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopped_) return false;
    if (client_.close_event_.IsSet()) return true;
    // The lock is held from the check of the event until the wait releases it. A Wake in between
    // has to block, and then ends this wait.
    woken_.wait(lock, [this] { return wake_ || stopped_; });
    wake_ = false;
  }
}

void TVxWSConnectionIntervalThread::Run() {
  // The count is kept apart from the marker, so that no count can be taken for it.
  bool counting = false;  // Since a loss was seen.
  int32_t attempts_left = 0;
  while (Sleep(wait_)) {
    if (Heartbeat()) {
      counting = false;
      continue;
    }
    const TVxWatchDogOptions watch_dog = client_.WatchDogOptions();
    if (!watch_dog.Enabled) {
      wait_ = kInfinite;
      continue;
    }
    if (!WaitForClose()) break;

    // The first pass after a loss only sets the attempts and the delay; connecting starts after
    // the next sleep.
    if (!counting) {
      counting = true;
      attempts_left = watch_dog.Attempts > 0 ? watch_dog.Attempts : kUnlimitedAttempts;
      if (watch_dog.Interval < 0) {
        uint32_t random;
        client_.random_.GetBytes({reinterpret_cast<uint8_t*>(&random), sizeof random});
        // Between 1 and 5000 ms.
        wait_ = milliseconds(random % 5000 + 1);
      } else {
        wait_ = std::chrono::seconds(watch_dog.Interval);
      }
      continue;
    }

    --attempts_left;
    try {
      // The client may have been opened again during the sleep, which counts as success too.
      if (client_.State() != TVxWebSocketState::sOpen) client_.Connect(&stop_);
      wait_ = kInfinite;
      counting = false;
    } catch (const std::exception& error) {
      // Stop makes the attempt fail through its token; that is not reported as an error.
      if (Stopped()) break;
      if (client_.State() == TVxWebSocketState::sOpen) {
        wait_ = kInfinite;
        counting = false;
        continue;
      }
      try {
        client_.ReportAsyncError(error);
      } catch (...) {
      }
      // With three attempts, the third failure brings the count to 0, and the thread ends after
      // the event.
      if (attempts_left <= 0) {
        try {
          DeliverEvent(client_.EventsCallMode(),
                       TAsyncCall::Bind<&TVxWebSocketClient::DeliverConnectFail>(&client_),
                       &client_);
        } catch (...) {
        }
        break;
      }
      if (watch_dog.Interval < 0) wait_ = GrownReconnectionDelay(wait_);
    }
  }
  finished_ = true;
}

bool TVxWSConnectionIntervalThread::Heartbeat() {
  const TVxHeartBeatOptions heart_beat = client_.HeartBeatOptions();
  if (!heart_beat.Enabled || client_.State() != TVxWebSocketState::sOpen) return false;

  // An unlimited wait means that no heartbeat was running, so the count starts afresh.
  if (wait_ == kInfinite) ticks_ = 0;
  wait_ = kHeartbeatStep;
  ++ticks_;
  const uint32_t now = GetTickCount();
  const uint32_t ping = client_.last_ping_time_;
  const bool answered = Answered(ping, client_.last_pong_time_);
  // Whole seconds are compared, so a time-out of 120 takes effect once 121 have passed.
  if (!answered && GetTickInterval(ping, now) / 1000 > static_cast<uint32_t>(heart_beat.Timeout)) {
    client_.self_close_ = true;
    // The shared pointer keeps the connection alive until Close returns, even if the client lets
    // go of it.
    const std::shared_ptr<TVxSecureConnection> connection = client_.CurrentConnection();
    try {
      client_.SendCloseFrame(1006, "");
    } catch (...) {
    }
    try {
      if (connection) connection->Close();
    } catch (...) {
    }
    return true;
  }
  if (ticks_ >= heart_beat.Interval) {
    // While a ping is unanswered its time is kept, so the time-out runs from the oldest one. `now`
    // was read before sending, so a quick pong cannot seem earlier than its ping.
    if (answered) client_.last_ping_time_ = now;
    ticks_ = 0;
    try {
      client_.SendPing();
    } catch (const std::exception& error) {
      try {
        client_.ReportAsyncError(error);
      } catch (...) {
      }
    }
  }
  return true;
}

}  // namespace tazmir
