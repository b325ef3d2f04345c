#include "security/base/async_event_processor.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "runtime/exception.h"
#include "runtime/utility.h"
#include "security/base/background_call.h"

namespace tazmir {

// Entries leave by being spliced into a local list that outlives the lock, because destroying a
// call destroys what it captured, and that may come back here.
class TVxAsyncEventProcessor::TQueue {
 public:
  struct Entry {
    TAsyncCall call;
    const void* owner;
  };

  void Post(const Entry& entry) {
    const std::lock_guard lock(mutex_);
    if (std::ranges::find(waiting_, entry.call, &Entry::call) != waiting_.end()) return;
    waiting_.push_back(entry);
    changed_.notify_all();
  }

  template <class Predicate>
  void RemoveIf(Predicate matches) {
    std::list<Entry> removed;
    std::unique_lock lock(mutex_);
    ++removers_;
    changed_.wait(lock, [&] { return !current_ || InsideCall() || !matches(*current_); });
    for (auto next = waiting_.begin(); next != waiting_.end();) {
      if (const auto entry = next++; matches(*entry))
        removed.splice(removed.end(), waiting_, entry);
    }
    --removers_;
    changed_.notify_all();
  }

  // Makes the oldest call once it is this thread's turn. False when there was none to make.
  bool ProcessNext(bool wait_for_entry) {
    std::list<Entry> taken;
    std::unique_lock lock(mutex_);
    if (InsideCall()) return false;
    changed_.wait(lock, [&] {
      return stopped_ || (!current_ && removers_ == 0 && !(wait_for_entry && waiting_.empty()));
    });
    if (stopped_ || waiting_.empty()) return false;

    taken.splice(taken.end(), waiting_, waiting_.begin());
    current_ = &taken.front();
    executing_thread_ = std::this_thread::get_id();
    lock.unlock();
    CallAndReport(taken.front().call);
    lock.lock();
    current_ = nullptr;
    changed_.notify_all();
    return true;
  }

  void Stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  [[nodiscard]] bool InsideCall() const {
    return current_ && executing_thread_ == std::this_thread::get_id();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::list<Entry> waiting_;
  const Entry* current_ = nullptr;
  std::thread::id executing_thread_;
  int removers_ = 0;  // No call starts while one waits, so a call that reposts itself is caught.
  bool stopped_ = false;
};

TVxAsyncEventProcessor::TVxAsyncEventProcessor()
    : queue_(std::make_shared<TQueue>()), thread_([queue = queue_] {
        while (queue->ProcessNext(/*wait_for_entry=*/true)) continue;
      }) {}

TVxAsyncEventProcessor::~TVxAsyncEventProcessor() {
  queue_->Stop();
  thread_.Join();
}

void TVxAsyncEventProcessor::Post(TAsyncCall call, const void* owner) {
  if (!call) return;
  if (!owner) owner = call.Target();
  queue_->Post({std::move(call), owner});
}

void TVxAsyncEventProcessor::Remove(const TAsyncCall& call) {
  queue_->RemoveIf([&](const TQueue::Entry& entry) { return entry.call == call; });
}

void TVxAsyncEventProcessor::RemoveAllOf(const void* owner) {
  if (owner) queue_->RemoveIf([&](const TQueue::Entry& entry) { return entry.owner == owner; });
}

void TVxAsyncEventProcessor::ProcessAll() {
  const std::shared_ptr<TQueue> queue = queue_;
  while (queue->ProcessNext(/*wait_for_entry=*/false)) continue;
}

namespace {

using ProcessorPtr = std::shared_ptr<TVxAsyncEventProcessor>;

// Never destroyed: an exiting process must not wait for a handler that may be blocked.
class ProcessorSlot {
 public:
  static ProcessorSlot& Instance() {
    static Immortal<ProcessorSlot> slot;
    return *slot;
  }

  void Fill() {
    const std::lock_guard lock(mutex_);
    if (!processor_) processor_ = std::make_shared<TVxAsyncEventProcessor>();
  }

  ProcessorPtr Get() {
    const std::lock_guard lock(mutex_);
    return processor_;
  }

  ProcessorPtr Take() {
    const std::lock_guard lock(mutex_);
    return std::move(processor_);
  }

 private:
  std::mutex mutex_;
  ProcessorPtr processor_;
};

}  // namespace

void StartAsyncEventProcessor() { ProcessorSlot::Instance().Fill(); }

void StopAsyncEventProcessor() { ProcessorSlot::Instance().Take().reset(); }

void PostAsyncEvent(TAsyncCall call, const void* owner) {
  const ProcessorPtr processor = ProcessorSlot::Instance().Get();
  if (!processor) throw Exception("Async event processor must be started");
  processor->Post(std::move(call), owner);
}

void RemoveAsyncEvent(const TAsyncCall& call) {
  if (const ProcessorPtr processor = ProcessorSlot::Instance().Get()) processor->Remove(call);
}

void RemoveAsyncEventsOf(const void* owner) {
  if (const ProcessorPtr processor = ProcessorSlot::Instance().Get()) processor->RemoveAllOf(owner);
}

}  // namespace tazmir
