/*
 * Lends out connections and takes them back, keeping the idle ones in a queue. GetConnection
 * counts a use, then takes the oldest idle connection that passes IsSound, or opens a new one if
 * there is a connector class. ReleaseConnection checks the connection again, queues or closes it,
 * and only then ends the use. Validate sweeps the queue, while Invalidate raises version numbers
 * that IsSound compares with a connection's stamp.
 */
#include "dataaccess/pool/connection_pool.h"

#include "dataaccess/record/wait_hooks.h"
#include "runtime/utility.h"
#include "security/transport/io_handler.h"

namespace tazmir {
namespace {

void CloseConnector(std::unique_ptr<TCRConnection> connection) { connection->DisconnectQuietly(); }

}  // namespace

// connection_event_ is declared before params_, so the event is taken out of `params` before the
// rest is moved.
TCRConnectionPool::TCRConnectionPool(TCRConnectionParameters params,
                                     TConnectorClass connector_class, TClock clock)
    : connection_event_(std::exchange(params.ConnectionEvent, nullptr)),
      params_(std::move(params)),
      connector_class_(std::move(connector_class)),
      clock_(std::move(clock)) {}

std::function<void()> TCRConnectionPool::ConnectionEvent() const {
  const std::lock_guard lock(mutex_);
  return connection_event_;
}

void TCRConnectionPool::SetConnectionEvent(std::function<void()> event) {
  const std::lock_guard lock(mutex_);
  connection_event_.swap(event);
}

std::unique_ptr<TCRConnection> TCRConnectionPool::GetConnection() {
  BeginUse();
  // If testing or opening throws, the use ends here. Otherwise it stays counted, even for a null
  // result, until ReleaseConnection.
  ScopeExit give_back([this] { EndUse(); });
  const int version = validate_version_;  // An Invalidate from here on must reach the connection.
  auto connection = TakeSoundConnection();
  if (!connection && connector_class_) connection = OpenConnection();
  if (connection) Adopt(*connection, version);
  give_back.Dismiss();
  return connection;
}

void TCRConnectionPool::Adopt(TCRConnection& connection, int version) {
  connection.Pool = weak_from_this();
  connection.PoolVersion = version;
}

void TCRConnectionPool::BeginUse() {
  std::unique_lock lock(mutex_);
  if (connector_class_) {
    // With no room at all, the wait below would never end.
    if (params_.MaxPoolSize < 1) throw Exception("Maximum connections reached in pool");
    use_ended_.wait(lock, [this] { return used_count_ < params_.MaxPoolSize; });
  }
  ++used_count_;
}

void TCRConnectionPool::EndUse() {
  const std::lock_guard lock(mutex_);
  --used_count_;
  use_ended_.notify_one();
}

std::unique_ptr<TCRConnection> TCRConnectionPool::TakeSoundConnection() {
  while (auto connection = TakeOldest().connection) {
    if (IsSound(*connection, params_.Validate)) {
      connection->TakenFromPool = true;
      return connection;
    }
    CloseConnector(std::move(connection));
  }
  return nullptr;
}

std::unique_ptr<TCRConnection> TCRConnectionPool::OpenConnection() const {
  auto connection = connector_class_();
  connection->Server = params_.Server;
  connection->Username = params_.Username;
  connection->Password = params_.Password;
  connection->IOHandler = params_.IOHandler;
  if (params_.SslOptions) connection->SslOptions = *params_.SslOptions;
  if (params_.HttpOptions) connection->HttpOptions = *params_.HttpOptions;
  if (params_.ProxyOptions) connection->ProxyOptions = *params_.ProxyOptions;
  StartWait();
  const ScopeExit stop_waiting(StopWait);
  connection->Connect();
  return connection;
}

bool TCRConnectionPool::ReleaseConnection(std::unique_ptr<TCRConnection> connection) {
  TAZMIR_CHECK(connection->Pool && connection->Pool->lock().get() == this);
  connection->Pool.reset();
  // The use ends last, so that a caller who waits for it finds the connection idle.
  const ScopeExit end_use([this] { EndUse(); });
  const bool sound = IsSound(*connection, /*always_test=*/false);
  if (sound && connection->IOHandler) connection->IOHandler->RegisterClient(connection.get());
  return KeepOrClose({std::move(connection)}, sound);
}

TCRConnectionPool::TIdle TCRConnectionPool::TakeOldest(uint64_t order_limit, int keep) {
  const std::lock_guard lock(mutex_);
  if (idle_.empty() || std::ssize(idle_) <= keep || idle_.front().order >= order_limit) return {};
  TIdle oldest = std::move(idle_.front());
  idle_.pop_front();
  return oldest;
}

bool TCRConnectionPool::KeepOrClose(TIdle entry, bool sound) {
  // The lock lasts until the end of the if statement, so the close below runs without it. Testing
  // closed_ under the same lock as the insertion keeps Close from missing an entry.
  if (const std::lock_guard lock(mutex_);
      sound && !closed_ && std::ssize(idle_) < params_.MaxPoolSize) {
    entry.order = next_order_++;
    idle_.push_back(std::move(entry));
    return true;
  }
  CloseConnector(std::move(entry.connection));
  return false;
}

bool TCRConnectionPool::IsSound(TCRConnection& connection, bool always_test) const {
  const int version = validate_version_;
  // With both versions at 3, RequestValidation raises only validate_version_ to 4, and a
  // connection stamped 3 is tested and restamped. Invalidate raises both to 4, and the same
  // connection is refused untested.
  if (!connection.GetConnected() || !connection.IsValid() || !CheckLifeTime(connection) ||
      connection.PoolVersion < invalidate_version_) {
    return false;
  }
  if (!always_test && connection.PoolVersion >= version) return true;
  connection.PoolVersion = version;
  try {
    return connection.CheckIsValid();
  } catch (...) {
    return false;
  }
}

bool TCRConnectionPool::CheckLifeTime(const TCRConnection& connection) const {
  return params_.ConnectionLifeTime <= 0 ||
         clock_() - connection.ConnectTime() <=
             std::chrono::milliseconds(params_.ConnectionLifeTime);
}

size_t TCRConnectionPool::GetTotalCount() const {
  const std::lock_guard lock(mutex_);
  return used_count_ + idle_.size();
}

void TCRConnectionPool::Validate() {
  std::unique_lock lock(mutex_);
  const uint64_t idle_at_start = next_order_;
  // The quota comes from the excess that the previous sweep saw, so a brief surplus is not closed
  // at once. With 10 idle and no minimum, the first sweep has a quota of 6 / 8 = 0 and carries 10;
  // if 10 are still idle, the second has 16 / 8 = 2 and carries 8.
  int64_t quota = (excess_carry_ + 6) / 8;
  excess_carry_ = std::ssize(idle_) - params_.MinPoolSize - quota;
  lock.unlock();

  // Entries put back get an order of at least idle_at_start, so the loop does not meet them again.
  for (TIdle entry; (entry = TakeOldest(idle_at_start)).connection;) {
    const bool aged = params_.MinPoolSize <= 0 && entry.sweeps >= kSweepsToAgeOut;
    // An entry that was idle in an earlier sweep is tested even if its stamp is current.
    const bool sound = !aged && IsSound(*entry.connection, /*always_test=*/entry.sweeps > 0);
    entry.sweeps = std::min(entry.sweeps + 1, kSweepsToAgeOut);
    // A connection closed here counts toward the quota, so fewer sound ones are closed below.
    if (!KeepOrClose(std::move(entry), sound)) --quota;
  }
  for (; quota > 0; --quota) {
    auto surplus = TakeOldest(UINT64_MAX, params_.MinPoolSize).connection;
    if (!surplus) break;
    CloseConnector(std::move(surplus));
  }
}

void TCRConnectionPool::Invalidate() {
  const std::lock_guard lock(mutex_);
  invalidate_version_ = validate_version_ + 1;
  ++validate_version_;
}

void TCRConnectionPool::Clear() {
  while (auto connection = TakeOldest().connection) CloseConnector(std::move(connection));
}

void TCRConnectionPool::Close() {
  {
    const std::lock_guard lock(mutex_);
    // Set before Clear, so that a connection released meanwhile is closed instead of queued.
    closed_ = true;
  }
  Clear();
}

}  // namespace tazmir
