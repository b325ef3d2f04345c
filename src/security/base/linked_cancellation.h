#pragma once

#include <chrono>
#include <initializer_list>
#include <list>

#include "foundation/async/cancellation_token.h"
#include "runtime/event.h"
#include "runtime/thread.h"

namespace tazmir {

// A token for one piece of work, cancelled when any of its parents is or when its time is up.
class TLinkedCancellation {
 public:
  // The parents must outlive this object; null ones are passed over. A time-out takes a thread.
  explicit TLinkedCancellation(std::initializer_list<TVxCancellationToken*> parents,
                               std::chrono::milliseconds timeout = kInfinite);
  ~TLinkedCancellation() { ended_.SetEvent(); }

  [[nodiscard]] TVxCancellationToken& Token() { return token_; }

 private:
  TVxCancellationToken token_;
  std::list<TCancellationRegistration> links_;
  TEvent ended_;
  TThread timer_;
};

}  // namespace tazmir
