#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/clock.h"
#include "security/http/connection/connection_lease.h"

namespace tazmir {

// The connections of one set of parameters. Held by shared_ptr, which its leases share.
// Thread-safe; no connection is made or closed under its lock.
class TVxConnectionPool : public std::enable_shared_from_this<TVxConnectionPool> {
 public:
  explicit TVxConnectionPool(TVxSecureConnectionParameters key, TClock clock = SteadyNow);

  [[nodiscard]] const TVxSecureConnectionParameters& Key() const { return key_; }

  // The connection that has been idle longest and is still within its life time, or a new one that
  // is not yet connected. While MaxPoolSize are in use it waits, until one comes back or the token
  // is cancelled.
  [[nodiscard]] std::shared_ptr<TConnectionLease> GetConnection(
      TVxCancellationToken* token = nullptr);

  // Has every idle connection checked before it is used again.
  void RequestValidation();

  // One sweep. Closes the connections that are dead, too old, idle for kIdleSweeps sweeps, or due
  // as the next share of the surplus.
  void Validate();

  // In use and idle.
  [[nodiscard]] size_t GetTotalCount() const;

 private:
  friend class TConnectionLease;

  static constexpr int kIdleSweeps = 8;

  struct TIdle {
    std::shared_ptr<TVxSecureConnection> connection;
    uint64_t stamp;  // The value of `returns_` that its return made.
    uint64_t validated_version;
  };

  // Frees a place, and keeps the connection if there is one and it is fit.
  void PutConnection(std::shared_ptr<TVxSecureConnection> connection);

  void ReservePlace(TVxCancellationToken* token);
  std::shared_ptr<TVxSecureConnection> TakeIdle();
  [[nodiscard]] bool IsAlive(const TVxSecureConnection& connection) const;
  bool CheckConnection(TIdle& idle) const;

  const TVxSecureConnectionParameters key_;
  const TClock clock_;

  mutable std::mutex mutex_;
  std::condition_variable place_freed_;
  std::vector<TIdle> idle_;  // The oldest first, with room for all from the start.
  int in_use_ = 0;
  uint64_t validation_version_ = 0;
  uint64_t returns_ = 0;
  std::array<uint64_t, kIdleSweeps> returns_at_sweep_{};  // The latest first.
  int surplus_ = 0;
};

}  // namespace tazmir
