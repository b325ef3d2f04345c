#include "security/transport/close_notifier.h"

#include <mutex>
#include <utility>

namespace tazmir {

struct TCloseNotifier::TState {
  std::recursive_mutex delivery;  // Held while the handler runs, and taken before `mutex`.
  std::mutex mutex;
  TVioEvent handler;
  bool due = false;
};

TCloseNotifier::TCloseNotifier() : state_(std::make_shared<TState>()) {}

TVioEvent TCloseNotifier::Handler() const {
  const std::lock_guard lock(state_->mutex);
  return state_->handler;
}

void TCloseNotifier::SetHandler(TVioEvent handler) {
  const std::lock_guard delivery(state_->delivery);
  const std::lock_guard lock(state_->mutex);
  std::swap(state_->handler, handler);
}

void TCloseNotifier::MarkDue() {
  const std::lock_guard lock(state_->mutex);
  state_->due = true;
}

void TCloseNotifier::Deliver(TCRVio& sender) noexcept {
  const std::shared_ptr<TState> state = state_;
  std::unique_lock lock(state->mutex);
  if (!state->due) return;
  lock.unlock();

  const std::lock_guard delivery(state->delivery);
  lock.lock();
  if (!std::exchange(state->due, false)) return;
  const TVioEvent handler = std::exchange(state->handler, nullptr);
  lock.unlock();

  try {
    if (handler) handler(sender);
  } catch (...) {
    // Closing does not fail because of a listener.
  }
}

}  // namespace tazmir
