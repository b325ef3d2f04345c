#pragma once

#include <chrono>
#include <memory>

#include "foundation/errors.h"
#include "runtime/callback.h"

namespace tazmir {

enum class TVxCancellationTokenState {
  ctsInited,     // Not cancelled.
  ctsNotifying,  // Cancelled; the callbacks are running.
  ctsCanceled,
};

using TCancelCallback = TCallback<void()>;

// Lets one thread stop the long waits of another.
//
// Thread-safe. No lock is held while a callback runs, so a callback may use the token. Threads
// that are inside WaitForCancel when the token is destroyed return normally.
class TVxCancellationToken {
 public:
  TVxCancellationToken();
  TVxCancellationToken(const TVxCancellationToken&) = delete;
  TVxCancellationToken& operator=(const TVxCancellationToken&) = delete;
  ~TVxCancellationToken();

  [[nodiscard]] bool CanBeCanceled() const { return true; }
  [[nodiscard]] TVxCancellationTokenState State() const;
  [[nodiscard]] bool IsCancellationRequested() const;

  // Raises OperationCanceledException.
  void ThrowIfCancellationRequested() const;

  // Wakes the waiters and runs the callbacks in the order of their registration, once until Reset.
  // When some of them raise, the others still run and AggregateException follows.
  void Cancel();

  // An empty callback and one that is registered already are ignored. On a cancelled token the
  // callback runs at once.
  void Register(const TCancelCallback& callback);

  // Afterwards the callback neither starts nor still runs on another thread, so its object may be
  // destroyed. Do not hold a lock here that the callback takes.
  void Unregister(const TCancelCallback& callback);

  // Returns when the time is up, and raises OperationCanceledException when cancelled before that.
  // A negative time-out never ends.
  void WaitForCancel(std::chrono::milliseconds timeout) const;

  // Makes the token as new, without callbacks.
  void Reset();

 private:
  struct TShared;

  std::shared_ptr<TShared> shared_;
};

// Keeps a callback registered for a scope. Without a token it does nothing.
class TCancellationRegistration {
 public:
  TCancellationRegistration(TVxCancellationToken* token, TCancelCallback callback)
      : token_(token), callback_(std::move(callback)) {
    if (token_) token_->Register(callback_);
  }
  TCancellationRegistration(const TCancellationRegistration&) = delete;
  TCancellationRegistration& operator=(const TCancellationRegistration&) = delete;
  ~TCancellationRegistration() {
    if (token_) token_->Unregister(callback_);
  }

 private:
  TVxCancellationToken* token_;
  TCancelCallback callback_;
};

}  // namespace tazmir
