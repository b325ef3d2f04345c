#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "security/base/interval_processor.h"
#include "security/http/connection/connection_pool.h"

namespace tazmir {

// A pool for each distinct set of parameters, and a thread that sweeps them. Thread-safe.
class TVxConnectionPoolManager {
 public:
  static constexpr std::chrono::seconds kSweepInterval{30};

  TVxConnectionPoolManager();

  // These two use the process's manager, which the first call makes. After Clear, the connections
  // of a pool close as soon as none of them is leased.
  [[nodiscard]] static std::shared_ptr<TConnectionLease> GetConnection(
      const TVxSecureConnectionParameters& parameters, TVxCancellationToken* token = nullptr);
  static void Clear();

  [[nodiscard]] std::shared_ptr<TVxConnectionPool> GetPool(
      const TVxSecureConnectionParameters& parameters);

  // Sweeps every pool, and forgets those that are empty and have no user.
  void Validate();

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<TVxConnectionPool>> pools_;
  TVxIntervalProcessor sweeper_;
};

}  // namespace tazmir
