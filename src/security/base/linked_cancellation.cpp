#include "security/base/linked_cancellation.h"

namespace tazmir {

TLinkedCancellation::TLinkedCancellation(std::initializer_list<TVxCancellationToken*> parents,
                                         std::chrono::milliseconds timeout) {
  for (TVxCancellationToken* parent : parents) {
    links_.emplace_back(parent, [this] { token_.Cancel(); });
  }
  if (timeout.count() < 0) return;
  timer_ = TThread([this, timeout] {
    if (!ended_.WaitFor(timeout)) token_.Cancel();
  });
}

}  // namespace tazmir
