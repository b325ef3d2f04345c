#include "security/base/async_event.h"

#include <utility>

#include "runtime/thread.h"

namespace tazmir {

void DeliverEvent(TVxEventCallMode mode, TAsyncCall call, const void* owner) {
  switch (mode) {
    case TVxEventCallMode::ecAsynchronous:
      return PostAsyncEvent(std::move(call), owner);
    case TVxEventCallMode::ecSynchronous:
      return Synchronize(call);
    case TVxEventCallMode::ecDirectly:
      return call();
  }
}

void TVxAsyncEvent::Fire(std::unique_ptr<TVxAsyncEvent> event, TVxEventCallMode mode,
                         const void* owner) {
  // The event goes within the call, so that an owner who waits for the call outlives it.
  auto deliver_and_free = [held = std::shared_ptr(std::move(event))]() mutable {
    std::exchange(held, nullptr)->Notify();
  };
  DeliverEvent(mode, std::move(deliver_and_free), owner);
}

}  // namespace tazmir
