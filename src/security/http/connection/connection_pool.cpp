#include "security/http/connection/connection_pool.h"

#include <algorithm>
#include <utility>

#include "foundation/async/cancellation_token.h"
#include "runtime/utility.h"

namespace tazmir {

TVxConnectionPool::TVxConnectionPool(TVxSecureConnectionParameters key, TClock clock)
    : key_(std::move(key)), clock_(std::move(clock)) {
  idle_.reserve(std::max(key_.MaxPoolSize, 0));
}

std::shared_ptr<TConnectionLease> TVxConnectionPool::GetConnection(TVxCancellationToken* token) {
  ReservePlace(token);
  ScopeExit free_place([this] { PutConnection(nullptr); });
  auto connection = TakeIdle();
  if (!connection) connection = std::make_shared<TVxSecureConnection>(key_);
  auto lease = std::make_shared<TConnectionLease>(std::move(connection), shared_from_this());
  free_place.Dismiss();
  return lease;
}

void TVxConnectionPool::ReservePlace(TVxCancellationToken* token) {
  if (key_.MaxPoolSize <= 0) throw Exception("Maximum connections reached in pool");

  bool cancelled = false;
  const TCancellationRegistration registration(token, [this, &cancelled] {
    const std::lock_guard lock(mutex_);
    cancelled = true;
    place_freed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  place_freed_.wait(lock, [&] { return cancelled || in_use_ < key_.MaxPoolSize; });
  if (cancelled) throw OperationCanceledException();
  ++in_use_;
}

std::shared_ptr<TVxSecureConnection> TVxConnectionPool::TakeIdle() {
  while (true) {
    TIdle oldest;  // If it is unfit, it closes after the lock is released.
    const std::lock_guard lock(mutex_);
    if (idle_.empty()) return nullptr;
    oldest = std::move(idle_.front());
    idle_.erase(idle_.begin());
    if (!IsAlive(*oldest.connection)) continue;
    if (oldest.validated_version == validation_version_ || CheckConnection(oldest)) {
      return std::move(oldest.connection);
    }
  }
}

void TVxConnectionPool::PutConnection(std::shared_ptr<TVxSecureConnection> connection) {
  const bool fit = connection && IsAlive(*connection) && connection->CheckIsValid();
  const std::lock_guard lock(mutex_);
  if (fit) idle_.push_back({std::move(connection), ++returns_, validation_version_});
  --in_use_;
  place_freed_.notify_all();
}

void TVxConnectionPool::RequestValidation() {
  const std::lock_guard lock(mutex_);
  ++validation_version_;
}

bool TVxConnectionPool::IsAlive(const TVxSecureConnection& connection) const {
  return key_.ConnectionLifeTime.count() == 0 ||
         clock_() - connection.ConnectTime() <= key_.ConnectionLifeTime;
}

bool TVxConnectionPool::CheckConnection(TIdle& idle) const {
  idle.validated_version = validation_version_;
  return idle.connection->CheckIsValid();
}

void TVxConnectionPool::Validate() {
  std::vector<TIdle> dropped;  // They close after the lock is released.
  const std::lock_guard lock(mutex_);

  const uint64_t long_ago = returns_at_sweep_.back();
  std::shift_right(returns_at_sweep_.begin(), returns_at_sweep_.end(), 1);
  returns_at_sweep_.front() = returns_;

  // The surplus shrinks by about an eighth a sweep, so a busy spell can still find it.
  const int to_close = (surplus_ + kIdleSweeps - 2) / kIdleSweeps;
  surplus_ = static_cast<int>(idle_.size()) - key_.MinPoolSize - to_close;

  for (TIdle& idle : idle_) {
    const bool keep = idle.stamp > long_ago && IsAlive(*idle.connection) && CheckConnection(idle);
    if (!keep) dropped.push_back(std::move(idle));
  }
  for (TIdle& idle : idle_) {
    if (idle.connection && std::ssize(dropped) < to_close) dropped.push_back(std::move(idle));
  }
  std::erase_if(idle_, [](const TIdle& idle) { return !idle.connection; });
}

size_t TVxConnectionPool::GetTotalCount() const {
  const std::lock_guard lock(mutex_);
  return in_use_ + idle_.size();
}

}  // namespace tazmir
