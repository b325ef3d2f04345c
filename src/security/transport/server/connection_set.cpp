#include "security/transport/server/connection_set.h"

#include <algorithm>
#include <utility>

#include "runtime/utility.h"

namespace tazmir {

std::vector<IVxTCPConnection> TConnectionSet::All() const {
  const std::lock_guard lock(mutex_);
  std::vector<IVxTCPConnection> all = processed_;
  all.insert(all.end(), kept_.begin(), kept_.end());
  return all;
}

size_t TConnectionSet::Count() const {
  const std::lock_guard lock(mutex_);
  return processed_.size() + kept_.size();
}

size_t TConnectionSet::ProcessedCount() const {
  const std::lock_guard lock(mutex_);
  return processed_.size();
}

void TConnectionSet::Unlist(const TVxTCPConnection& connection,
                            std::vector<IVxTCPConnection>& list) {
  IVxTCPConnection removed;
  const std::lock_guard lock(mutex_);
  const auto found = std::ranges::find(list, &connection, &IVxTCPConnection::get);
  if (found == list.end()) return;
  removed = std::move(*found);
  list.erase(found);
}

void TConnectionSet::Keep(const IVxTCPConnection& connection) {
  // Another thread may be closing the connection while the server goes away.
  connection->SetOnDisconnected([weak = weak_from_this()](TVxTCPConnection& closed) {
    if (const auto set = weak.lock()) set->Unlist(closed, set->kept_);
  });
  const std::lock_guard lock(mutex_);
  kept_.push_back(connection);
}

void TConnectionSet::Drop(TVxTCPConnection& connection) {
  connection.SetOnDisconnected(nullptr);
  Unlist(connection, kept_);
}

void TConnectionSet::Process(const IVxTCPConnection& connection, std::function<void()> handler) {
  JoinFinished();
  Drop(*connection);

  ScopeExit unlist_on_failure([&] { Unlist(*connection, processed_); });
  {
    const std::lock_guard lock(mutex_);
    processed_.push_back(connection);
    threads_.emplace_back([this, connection, handler = std::move(handler)] {
      const ScopeExit unlist([&] { Unlist(*connection, processed_); });
      handler();
    });
  }
  unlist_on_failure.Dismiss();
}

void TConnectionSet::CloseAll() {
  for (const IVxTCPConnection& connection : All()) {
    try {
      connection->Close();
    } catch (...) {
      // The others still have to close.
    }
    Unlist(*connection, kept_);  // In case a handler took OnDisconnected for itself.
  }
}

void TConnectionSet::JoinFinished() {
  std::list<TThread> finished;  // Joined once the lock is released.
  const std::lock_guard lock(mutex_);
  for (auto next = threads_.begin(); next != threads_.end();) {
    const auto thread = next++;
    if (thread->Finished()) finished.splice(finished.end(), threads_, thread);
  }
}

void TConnectionSet::JoinAll() {
  std::list<TThread> threads;  // Joined once the lock is released.
  const std::lock_guard lock(mutex_);
  threads.swap(threads_);
}

}  // namespace tazmir
