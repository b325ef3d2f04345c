#pragma once

#include <chrono>
#include <memory>

#include "runtime/callback.h"
#include "runtime/thread.h"

namespace tazmir {

// A periodic timer with a thread of its own.
//
// It calls OnTimer while it is enabled and has a handler and a positive interval. Changing any of
// the three starts a full new interval. A handler that raises stops the timer for good.
//
// Thread-safe. The handler may change the settings and may destroy the timer; on any other thread
// the destructor waits for a running handler.
class TVxIntervalProcessor {
 public:
  // Enabled, with an interval of one second and no handler.
  TVxIntervalProcessor();
  TVxIntervalProcessor(const TVxIntervalProcessor&) = delete;
  TVxIntervalProcessor& operator=(const TVxIntervalProcessor&) = delete;
  ~TVxIntervalProcessor();

  [[nodiscard]] bool GetEnabled() const;
  void SetEnabled(bool enabled);

  [[nodiscard]] std::chrono::milliseconds GetInterval() const;
  void SetInterval(std::chrono::milliseconds interval);

  [[nodiscard]] TCallback<void()> GetOnTimer() const;
  void SetOnTimer(TCallback<void()> handler);

 private:
  class TVxIntervalThread;

  std::shared_ptr<TVxIntervalThread> timer_;  // Shared with the thread, which may outlive this.
  TThread thread_;
};

}  // namespace tazmir
