#pragma once

#include <memory>
#include <mutex>

#include "security/http/connection/secure_connection.h"

namespace tazmir {

class TVxConnectionPool;

// The right to use a connection, which a request and its response share.
//
// A lease ends once, and then frees its place in the pool. After that it does nothing, so a holder
// that comes late cannot touch a connection that serves someone else by now. Thread-safe.
class TConnectionLease {
 public:
  // Without a pool, the connection serves this lease alone.
  explicit TConnectionLease(std::shared_ptr<TVxSecureConnection> connection,
                            std::shared_ptr<TVxConnectionPool> pool = nullptr);
  ~TConnectionLease() { Close(); }

  [[nodiscard]] bool IsPooled() const { return pool_ != nullptr; }

  // Null once the lease has ended.
  [[nodiscard]] std::shared_ptr<TVxSecureConnection> Connection() const;

  // Each of these ends the lease. Only a pooled one can be returned.
  void ReturnToPool();
  void Close() noexcept { End(&TVxSecureConnection::Close); }
  void ForceClose() noexcept { End(&TVxSecureConnection::ForceClose); }

  // Hands the open connection over for good; null if the lease has ended.
  [[nodiscard]] std::shared_ptr<TVxSecureConnection> Detach();

 private:
  std::shared_ptr<TVxSecureConnection> Take();
  void End(void (TVxSecureConnection::*close)()) noexcept;

  const std::shared_ptr<TVxConnectionPool> pool_;
  mutable std::mutex mutex_;
  std::shared_ptr<TVxSecureConnection> connection_;
};

}  // namespace tazmir
