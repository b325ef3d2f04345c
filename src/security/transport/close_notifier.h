#pragma once

#include <memory>

#include "runtime/callback.h"

namespace tazmir {

class TCRVio;

using TVioEvent = TCallback<void(TCRVio&)>;

// A transport's one-shot close notification. Thread-safe, and the handler may destroy it.
class TCloseNotifier {
 public:
  TCloseNotifier();

  [[nodiscard]] TVioEvent Handler() const;

  // Waits for a handler that runs on another thread.
  void SetHandler(TVioEvent handler);

  // After MarkDue, the first Deliver uses the handler up. What the handler raises is dropped.
  void MarkDue();
  void Deliver(TCRVio& sender) noexcept;

 private:
  struct TState;

  std::shared_ptr<TState> state_;
};

}  // namespace tazmir
