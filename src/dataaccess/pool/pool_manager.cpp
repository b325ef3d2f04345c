/*
 * Finds or makes the pool for a set of connection parameters and sweeps the pools from a
 * background thread. The first request for a pool starts that thread, which runs until the
 * destructor sets the stop event. A process-wide list holds the managers by class, and
 * FreePoolManagerList empties it. A manager's lock guards its list of pools, while sweeping and
 * closing work on a copy or on a list taken out of it.
 */
#include "dataaccess/pool/pool_manager.h"

#include <algorithm>
#include <map>

#include "runtime/platform/system.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

// The managers of this process, one for each class.
class TPoolManagerList {
 public:
  using TManagers = std::map<std::type_index, std::shared_ptr<TCRConnectionPoolManager>>;

  static TPoolManagerList& Instance() {
    static TPoolManagerList list;
    return list;
  }

  // In a forked child that has not used the list, the inherited managers are set aside here,
  // before managers_ is destroyed.
  ~TPoolManagerList() { DisownIfForked(); }

  std::shared_ptr<TCRConnectionPoolManager> Get(std::type_index key,
                                                TClassOf<TCRConnectionPoolManager> manager_class) {
    const std::lock_guard lock(mutex_);
    DisownIfForked();
    auto& manager = managers_[key];
    if (!manager) manager = manager_class();
    return manager;
  }

  TManagers TakeAll() {
    const std::lock_guard lock(mutex_);
    DisownIfForked();
    // The managers are handed out so that they are destroyed after the lock is released, since
    // their destructor waits for the sweep thread.
    return std::exchange(managers_, {});
  }

 private:
  // The threads of the parent's managers do not exist here, so these must never be destroyed.
  void DisownIfForked() {
    if (process_ == GetCurrentProcessId()) return;
    process_ = GetCurrentProcessId();
    static Immortal<std::vector<TManagers>> inherited;
    inherited->push_back(std::exchange(managers_, {}));
  }

  std::mutex mutex_;
  TManagers managers_;
  int process_ = GetCurrentProcessId();
};

}  // namespace

TCRConnectionPoolManager::TCRConnectionPoolManager(TConnectorClass connector_class,
                                                   std::chrono::milliseconds sweep_interval)
    : connector_class_(std::move(connector_class)), sweep_interval_(sweep_interval) {}

TCRConnectionPoolManager::~TCRConnectionPoolManager() {
  // The thread uses this object and its pools, so it must end before they go away.
  stop_.SetEvent();
  validate_thread_.Join();
  Clear();
}

std::shared_ptr<TCRConnectionPoolManager> TCRConnectionPoolManager::Registered(
    std::type_index key, TClassOf<TCRConnectionPoolManager> manager_class) {
  return TPoolManagerList::Instance().Get(key, manager_class);
}

TPooledConnection TCRConnectionPoolManager::GetConnection(const TCRConnectionParameters& params) {
  const auto pool = GetPool(params);
  // The version is read before a caller opens its own connection, so an Invalidate during that
  // connect still reaches it.
  return {pool->GetConnection(), pool, pool->ValidateVersion()};
}

std::shared_ptr<TCRConnectionPool> TCRConnectionPoolManager::GetPool(
    const TCRConnectionParameters& params) {
  const std::lock_guard lock(mutex_);
  if (!validate_thread_.Joinable()) validate_thread_ = TThread([this] { SweepUntilStopped(); });
  const auto found =
      std::ranges::find_if(pools_, [&](const auto& pool) { return pool->Params().Equals(params); });
  if (found == pools_.end())
    return pools_.emplace_back(std::make_shared<TCRConnectionPool>(params, connector_class_));
  (*found)->SetConnectionEvent(params.ConnectionEvent);
  return *found;
}

std::vector<std::shared_ptr<TCRConnectionPool>> TCRConnectionPoolManager::Pools() const {
  const std::lock_guard lock(mutex_);
  return pools_;
}

void TCRConnectionPoolManager::SweepUntilStopped() {
  for (auto pause = sweep_interval_; !stop_.WaitFor(pause);) {
    const TInstant next = SteadyNow() + sweep_interval_;
    Sweep();
    // The pause allows for the time that the sweep took. At an interval of 30 s, a sweep of 12 s
    // is followed by a pause of 18 s, and one of 40 s by none.
    pause = std::max(std::chrono::ceil<std::chrono::milliseconds>(next - SteadyNow()), {});
  }
}

void TCRConnectionPoolManager::Sweep() {
  for (const auto& pool : Pools()) {
    if (stop_.IsSet()) return;
    pool->Validate();
  }
  // A caller on its way into a pool holds a reference, which it took under this lock.
  const std::lock_guard lock(mutex_);
  // A count of 1 means that just pools_ holds the pool. Connections in use refer to it weakly, so
  // the total must be 0 too.
  std::erase_if(
      pools_, [](const auto& pool) { return pool.use_count() == 1 && pool->GetTotalCount() == 0; });
}

void TCRConnectionPoolManager::Clear() {
  std::unique_lock lock(mutex_);
  const auto pools = std::exchange(pools_, {});
  lock.unlock();
  for (const auto& pool : pools) pool->Close();
}

void TCRConnectionPoolManager::Invalidate() {
  for (const auto& pool : Pools()) pool->Invalidate();
}

void FreePoolManagerList() { TPoolManagerList::Instance().TakeAll(); }

}  // namespace tazmir
