#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "dataaccess/pool/connection_pool.h"
#include "runtime/event.h"
#include "runtime/thread.h"

namespace tazmir {

// One use of a pool.
struct TPooledConnection {
  // Null when an overflow pool had none idle. The caller then passes its own to Adopt, and must
  // give that back with TCRConnection::ReturnToPool even if it fails to connect.
  std::unique_ptr<TCRConnection> Connection;

  std::shared_ptr<TCRConnectionPool> ResultPool;
  int ResultPoolVersion = 0;

  void Adopt(TCRConnection& own) const { ResultPool->Adopt(own, ResultPoolVersion); }
};

// Holds a pool for each key, and sweeps them on a thread that starts with the first. Thread-safe.
class TCRConnectionPoolManager {
 public:
  static constexpr std::chrono::milliseconds kSweepInterval{30'000};

  // See TCRConnectionPool for the connector class.
  explicit TCRConnectionPoolManager(TConnectorClass connector_class,
                                    std::chrono::milliseconds sweep_interval = kSweepInterval);
  virtual ~TCRConnectionPoolManager();

  // The process's one manager of that class, made on first use and kept until FreePoolManagerList.
  // A forked child starts without managers: it neither shares nor closes its parent's sessions.
  template <std::derived_from<TCRConnectionPoolManager> Manager>
  [[nodiscard]] static std::shared_ptr<TCRConnectionPoolManager> Of() {
    return Registered(typeid(Manager), MakeInstance<TCRConnectionPoolManager, Manager>);
  }

  [[nodiscard]] TPooledConnection GetConnection(const TCRConnectionParameters& params);

  // Sweeps every pool and drops those that nobody uses.
  void Sweep();

  // Drops every pool. Connections in use are closed as they come back.
  void Clear();

  void Invalidate();

 private:
  static std::shared_ptr<TCRConnectionPoolManager> Registered(
      std::type_index key, TClassOf<TCRConnectionPoolManager> manager_class);

  std::shared_ptr<TCRConnectionPool> GetPool(const TCRConnectionParameters& params);
  std::vector<std::shared_ptr<TCRConnectionPool>> Pools() const;
  void SweepUntilStopped();

  const TConnectorClass connector_class_;
  const std::chrono::milliseconds sweep_interval_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<TCRConnectionPool>> pools_;
  TEvent stop_;
  TThread validate_thread_;
};

// Its pools never open a connection and never make a caller wait.
class TCROverflowConnectionPoolManager : public TCRConnectionPoolManager {
 public:
  TCROverflowConnectionPoolManager() : TCRConnectionPoolManager(nullptr) {}
};

// Stops every manager's thread and closes the idle connections. Call it before the provider
// becomes unable to disconnect.
void FreePoolManagerList();

}  // namespace tazmir
