#pragma once

#include <memory>

#include "runtime/callback.h"
#include "runtime/thread.h"

namespace tazmir {

// Make it with TAsyncCall::Bind<&Class::Method>(object), or keep a copy, to be able to remove it.
using TAsyncCall = TCallback<void()>;

// A queue of calls, and a thread that makes them one at a time in the order of posting.
//
// Thread-safe. A call may post, remove, and destroy the processor. One that raises is reported on
// standard error and does not hold up the others.
class TVxAsyncEventProcessor {
 public:
  TVxAsyncEventProcessor();
  TVxAsyncEventProcessor(const TVxAsyncEventProcessor&) = delete;
  TVxAsyncEventProcessor& operator=(const TVxAsyncEventProcessor&) = delete;

  // Waits for the running call and drops the others.
  ~TVxAsyncEventProcessor();

  // Ignores a null call, and one equal to a call that is still queued. The owner defaults to the
  // object that the call is bound to.
  void Post(TAsyncCall call, const void* owner = nullptr);

  // Afterwards no such call is queued, or running on another thread. They wait for one that is
  // running, so the caller must hold no lock that it takes.
  void Remove(const TAsyncCall& call);
  void RemoveAllOf(const void* owner);

  // Helps with the queue on this thread until it is empty. Does nothing inside a call.
  void ProcessAll();

 private:
  class TQueue;

  std::shared_ptr<TQueue> queue_;  // Shared with the thread, which may outlive this.
  TThread thread_;
};

// The processor of the whole process. Start it before the first post; starting again does nothing.
void StartAsyncEventProcessor();
void StopAsyncEventProcessor();

// Raises when the processor is not started.
void PostAsyncEvent(TAsyncCall call, const void* owner = nullptr);

// These do nothing when the processor is not started.
void RemoveAsyncEvent(const TAsyncCall& call);
void RemoveAsyncEventsOf(const void* owner);

}  // namespace tazmir
