#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "dataaccess/pool/connection_parameters.h"
#include "dataaccess/provider/connection.h"

namespace tazmir {

// Makes a connection that is not yet open.
using TConnectorClass = std::function<std::unique_ptr<TCRConnection>()>;

// The idle connections of one key, oldest first. It must be owned by a shared_ptr.
//
// With a connector class, the pool opens connections itself, and a caller waits while MaxPoolSize
// are in use. Without one it overflows: a caller who finds none idle opens its own and ties it to
// the pool with Adopt. Thread-safe; no connection is opened, tested or closed under the lock.
class TCRConnectionPool final : public IConnectionPool,
                                public std::enable_shared_from_this<TCRConnectionPool> {
 public:
  // An idle connection survives this many sweeps, unless the pool has a minimum size.
  static constexpr int kSweepsToAgeOut = 8;

  TCRConnectionPool(TCRConnectionParameters params, TConnectorClass connector_class,
                    TClock clock = SteadyNow);
  ~TCRConnectionPool() override { Clear(); }

  // The key, without the event.
  [[nodiscard]] const TCRConnectionParameters& Params() const { return params_; }
  [[nodiscard]] std::function<void()> ConnectionEvent() const;
  void SetConnectionEvent(std::function<void()> event);

  // Counts one use, also when an overflow pool returns null.
  [[nodiscard]] std::unique_ptr<TCRConnection> GetConnection();
  void Adopt(TCRConnection& connection, int version);
  [[nodiscard]] int ValidateVersion() const { return validate_version_; }

  // Ends a use. The connection is kept if it is open, sound and young enough, and there is room.
  bool ReleaseConnection(std::unique_ptr<TCRConnection> connection) override;

  // In use and idle.
  [[nodiscard]] size_t GetTotalCount() const;

  // One sweep: closes what is old or broken, and an eighth of the excess over MinPoolSize.
  void Validate();

  // Every present connection is closed, or tested, when the pool next sees it.
  void Invalidate();
  void RequestValidation() { ++validate_version_; }

  // Closes the idle connections. After Close, none becomes idle again.
  void Clear();
  void Close();

 private:
  struct TIdle {
    std::unique_ptr<TCRConnection> connection;
    int sweeps = 0;      // Those it has been idle through.
    uint64_t order = 0;  // Rises with every entry.
  };

  void BeginUse();
  void EndUse();
  std::unique_ptr<TCRConnection> TakeSoundConnection();
  std::unique_ptr<TCRConnection> OpenConnection() const;

  // Null when no entry from before `order_limit` is left, or no more than `keep` are.
  TIdle TakeOldest(uint64_t order_limit = UINT64_MAX, int keep = 0);
  bool KeepOrClose(TIdle entry, bool sound);

  bool IsSound(TCRConnection& connection, bool always_test) const;
  bool CheckLifeTime(const TCRConnection& connection) const;

  std::function<void()> connection_event_;  // Guarded by `mutex_`.
  const TCRConnectionParameters params_;
  const TConnectorClass connector_class_;
  const TClock clock_;

  // A connection stamped with a lower version is tested, or closed. The second is raised first
  // and read last, so that no connection gets a new stamp without having seen it.
  std::atomic<int> validate_version_ = 0;
  std::atomic<int> invalidate_version_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable use_ended_;
  std::deque<TIdle> idle_;
  uint64_t next_order_ = 0;
  int64_t used_count_ = 0;
  int64_t excess_carry_ = 0;
  bool closed_ = false;
};

}  // namespace tazmir
