#include "security/base/interval_processor.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "runtime/event.h"
#include "security/base/background_call.h"
#include "security/base/timed_wait.h"

namespace tazmir {
namespace {

struct Settings {
  bool enabled = true;
  std::chrono::milliseconds interval{1000};
  TCallback<void()> on_timer;
  bool terminated = false;

  [[nodiscard]] bool Ticking() const { return enabled && interval.count() > 0 && on_timer; }
};

}  // namespace

class TVxIntervalProcessor::TVxIntervalThread {
 public:
  [[nodiscard]] Settings Get() const {
    const std::lock_guard lock(mutex_);
    return settings_;
  }

  template <class T>
  void Set(T Settings::*setting, T value) {
    const std::lock_guard lock(mutex_);
    if (settings_.*setting == value) return;
    std::swap(settings_.*setting, value);  // An old handler is destroyed outside the lock.
    changed_ = true;
    wake_.notify_all();
  }

  void Run() {
    while (const TCallback<void()> handler = WaitForTick()) {
      if (!CallAndReport(handler)) return;
    }
  }

 private:
  // The handler whose time has come; null once the timer is terminated.
  TCallback<void()> WaitForTick() {
    std::unique_lock lock(mutex_);
    while (!settings_.terminated) {
      changed_ = false;
      const auto timeout = settings_.Ticking() ? settings_.interval : kInfinite;
      if (!TimedWait(wake_, lock, timeout, [&] { return changed_; })) return settings_.on_timer;
    }
    return nullptr;
  }

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Settings settings_;
  bool changed_ = false;
};

TVxIntervalProcessor::TVxIntervalProcessor()
    : timer_(std::make_shared<TVxIntervalThread>()), thread_([timer = timer_] { timer->Run(); }) {}

TVxIntervalProcessor::~TVxIntervalProcessor() {
  timer_->Set(&Settings::terminated, true);
  thread_.Join();
}

bool TVxIntervalProcessor::GetEnabled() const { return timer_->Get().enabled; }

void TVxIntervalProcessor::SetEnabled(bool enabled) { timer_->Set(&Settings::enabled, enabled); }

std::chrono::milliseconds TVxIntervalProcessor::GetInterval() const {
  return timer_->Get().interval;
}

void TVxIntervalProcessor::SetInterval(std::chrono::milliseconds interval) {
  timer_->Set(&Settings::interval, interval);
}

TCallback<void()> TVxIntervalProcessor::GetOnTimer() const { return timer_->Get().on_timer; }

void TVxIntervalProcessor::SetOnTimer(TCallback<void()> handler) {
  timer_->Set(&Settings::on_timer, std::move(handler));
}

}  // namespace tazmir
