#include "security/transport/async_receive_thread.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "runtime/utility.h"

namespace tazmir {

// A request is always destroyed with the mutex free: what its callback holds may own the transport.
struct TAsyncReceiveThread::TState {
  using Lock = std::unique_lock<std::mutex>;

  void Run() {
    Lock lock(mutex);
    id = std::this_thread::get_id();
    while (true) {
      changed.wait(lock, [this] { return MustEnd() || MayCall(); });
      if (!MustEnd()) {
        Serve(lock);
      } else if (ending == TEnding::kClose && !suspended) {
        // The close notification may connect again and ask for more.
        ending = TEnding::kLeaveOpen;
        Unlocked(lock, close);
      } else {
        break;
      }
    }
    const auto unserved = std::exchange(request, std::nullopt);
    id = {};
    running = false;
    changed.notify_all();
    lock.unlock();
  }

  void Serve(Lock& lock) {
    bool readable = false;
    bool sound = Unlocked(lock, [&] { readable = wait(); });
    if (readable && !MustEnd() && MayCall()) {
      calling = true;
      TCallback<void()> callback = request->callback;
      sound = Unlocked(lock, [&] { std::exchange(callback, nullptr)(); });
      calling = false;
      changed.notify_all();
    }
    if (!sound) ending = TEnding::kClose;
  }

  // Whether the action returned. There is nobody to tell what it raised.
  static bool Unlocked(Lock& lock, const std::function<void()>& action) {
    lock.unlock();
    const ScopeExit relock([&] { lock.lock(); });
    try {
      action();
      return true;
    } catch (...) {
      return false;
    }
  }

  bool MustEnd() const { return suspended || ending; }
  bool MayCall() const { return request && clearing == 0; }
  bool IsCurrent() const { return id == std::this_thread::get_id(); }

  std::function<bool()> wait;
  std::function<void()> close;

  std::mutex mutex;
  std::condition_variable changed;
  std::optional<TRequest> request;
  std::optional<TEnding> ending;
  std::thread::id id;
  bool running = false;
  bool calling = false;
  bool suspended = false;
  int clearing = 0;  // Threads that wait in ClearRequest; no further callback may overtake them.
};

TAsyncReceiveThread::TAsyncReceiveThread(std::function<bool()> wait, std::function<void()> close)
    : state_(std::make_shared<TState>()) {
  state_->wait = std::move(wait);
  state_->close = std::move(close);
}

TAsyncReceiveThread::~TAsyncReceiveThread() {
  Suspend();
  Join();
}

void TAsyncReceiveThread::SetRequest(TRequest request) {
  TThread ended;
  std::optional<TRequest> replaced;
  const std::lock_guard lock(state_->mutex);
  if (state_->suspended) return;

  if (!state_->running) {
    ended = std::exchange(thread_, TThread([state = state_] { state->Run(); }));
    state_->running = true;
    state_->ending.reset();
  } else if (state_->ending == TEnding::kLeaveOpen) {
    state_->ending.reset();
  }
  replaced = std::exchange(state_->request, std::move(request));
  state_->changed.notify_all();
}

bool TAsyncReceiveThread::HasRequest() const {
  const std::lock_guard lock(state_->mutex);
  return state_->request && !state_->MustEnd();
}

std::optional<TAsyncReceiveThread::TRequest> TAsyncReceiveThread::ClearRequest() {
  std::unique_lock lock(state_->mutex);
  if (!state_->IsCurrent()) {
    ++state_->clearing;
    state_->changed.wait(lock, [this] { return !state_->calling; });
    --state_->clearing;
  }
  return std::exchange(state_->request, std::nullopt);
}

void TAsyncReceiveThread::Terminate(TEnding ending) {
  const std::lock_guard lock(state_->mutex);
  if (state_->ending != TEnding::kClose) state_->ending = ending;
  state_->changed.notify_all();
}

void TAsyncReceiveThread::Suspend() {
  const std::lock_guard lock(state_->mutex);
  state_->suspended = true;
  state_->changed.notify_all();
}

void TAsyncReceiveThread::Resume() {
  const std::lock_guard lock(state_->mutex);
  // A thread that has not left yet must not serve the old connection's request on the new one.
  if (std::exchange(state_->suspended, false)) state_->ending = TEnding::kLeaveOpen;
}

void TAsyncReceiveThread::Join() {
  std::unique_lock lock(state_->mutex);
  if (state_->IsCurrent()) return;

  // Joining, unlike waiting, lets the main thread serve a callback that is in Synchronize.
  if (TThread thread = std::move(thread_); thread.Joinable()) {
    lock.unlock();
    thread.Join();
  } else {
    state_->changed.wait(lock, [this] { return !state_->running; });
  }
}

}  // namespace tazmir
