#pragma once

#include <memory>

#include "security/base/async_event_processor.h"

namespace tazmir {

// Where a component's event handlers run.
enum class TVxEventCallMode {
  ecAsynchronous,  // Later, on the thread of the process's event processor, which must be started.
  ecSynchronous,   // On the main thread, while the caller waits; see Synchronize.
  ecDirectly,      // At once, on the calling thread.
};

// Makes `call` in the given mode. `owner` is as for PostAsyncEvent.
void DeliverEvent(TVxEventCallMode mode, TAsyncCall call, const void* owner = nullptr);

// An event that carries data to its handler.
class TVxAsyncEvent {
 public:
  virtual ~TVxAsyncEvent() = default;

  // Notifies the event, then destroys it. Until an asynchronous delivery begins,
  // RemoveAsyncEventsOf(owner) destroys the event instead.
  static void Fire(std::unique_ptr<TVxAsyncEvent> event, TVxEventCallMode mode,
                   const void* owner = nullptr);

 protected:
  virtual void Notify() = 0;
};

}  // namespace tazmir
