#pragma once

#include <memory>

#include "runtime/callback.h"
#include "runtime/event.h"

namespace tazmir {

// An operation that was begun and ends later, perhaps on another thread.
class IVxAsyncResult {
 public:
  virtual ~IVxAsyncResult() = default;

  // What the caller passed when it began the operation.
  [[nodiscard]] virtual void* GetAsyncState() const = 0;

  // Set once the operation has ended. It lives as long as this object.
  [[nodiscard]] virtual TEvent& GetAsyncWaitHandle() = 0;

  [[nodiscard]] virtual bool GetIsCompleted() const = 0;
};

// Told that an operation has ended. A transport that keeps no result passes null.
using AsyncCallback = TCallback<void(const std::shared_ptr<IVxAsyncResult>&)>;

}  // namespace tazmir
