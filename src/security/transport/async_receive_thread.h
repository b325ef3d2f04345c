#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "runtime/bytes.h"
#include "runtime/callback.h"
#include "runtime/thread.h"

namespace tazmir {

// The thread on which a transport reports arriving data. It starts with a request, sleeps between
// requests, and starts anew for a request that comes after it has ended.
//
// Thread-safe. A callback may call every operation, and may destroy this object after Suspend.
class TAsyncReceiveThread {
 public:
  struct TRequest {
    TCallback<void()> callback;  // Called for as long as the request is armed and data waits.
    ByteSpan buffer;
  };

  enum class TEnding { kLeaveOpen, kClose };

  // `wait` blocks until a read would not. `close` is called when that or a callback raises, and for
  // TEnding::kClose. Neither is called after Suspend.
  TAsyncReceiveThread(std::function<bool()> wait, std::function<void()> close);
  TAsyncReceiveThread(const TAsyncReceiveThread&) = delete;
  TAsyncReceiveThread& operator=(const TAsyncReceiveThread&) = delete;
  ~TAsyncReceiveThread();

  // Replaces the armed request.
  void SetRequest(TRequest request);
  [[nodiscard]] bool HasRequest() const;

  // Disarms the request and returns it. Waits for a callback that runs on another thread.
  std::optional<TRequest> ClearRequest();

  // Asks the thread to end when it is back from the callback or from `wait`.
  void Terminate(TEnding ending);

  // For the time that the transport is closed: the thread is to end, and requests are dropped.
  void Suspend();
  void Resume();

  // Waits until no thread runs; on the thread itself it does nothing.
  void Join();

 private:
  struct TState;

  std::shared_ptr<TState> state_;  // Shared with the thread, which may outlive this.
  TThread thread_;                 // Guarded by the state's mutex.
};

}  // namespace tazmir
