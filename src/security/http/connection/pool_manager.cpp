#include "security/http/connection/pool_manager.h"

#include "runtime/utility.h"

namespace tazmir {
namespace {

TVxConnectionPoolManager& ProcessManager() {
  static Immortal<TVxConnectionPoolManager> manager;
  return *manager;
}

}  // namespace

TVxConnectionPoolManager::TVxConnectionPoolManager() {
  sweeper_.SetInterval(kSweepInterval);
  sweeper_.SetOnTimer([this] { Validate(); });
}

std::shared_ptr<TConnectionLease> TVxConnectionPoolManager::GetConnection(
    const TVxSecureConnectionParameters& parameters, TVxCancellationToken* token) {
  return ProcessManager().GetPool(parameters)->GetConnection(token);
}

void TVxConnectionPoolManager::Clear() {
  TVxConnectionPoolManager& manager = ProcessManager();
  std::vector<std::shared_ptr<TVxConnectionPool>> pools;  // They go after the lock is released.
  const std::lock_guard lock(manager.mutex_);
  pools.swap(manager.pools_);
}

std::shared_ptr<TVxConnectionPool> TVxConnectionPoolManager::GetPool(
    const TVxSecureConnectionParameters& parameters) {
  const std::lock_guard lock(mutex_);
  for (const auto& pool : pools_) {
    if (pool->Key().Equals(parameters)) return pool;
  }
  return pools_.emplace_back(std::make_shared<TVxConnectionPool>(parameters));
}

void TVxConnectionPoolManager::Validate() {
  std::unique_lock lock(mutex_);
  auto pools = pools_;
  lock.unlock();
  for (const auto& pool : pools) pool->Validate();
  pools.clear();

  // Only GetPool gives a pool without users a new one, and the lock keeps that out.
  lock.lock();
  std::erase_if(
      pools_, [](const auto& pool) { return pool.use_count() == 1 && pool->GetTotalCount() == 0; });
}

}  // namespace tazmir
