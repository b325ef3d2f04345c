/*
 * Ends a lease once, whichever holder comes first. Take empties connection_ under the mutex, so
 * one caller gets the pointer, and later ones get null and do nothing. Closing and the pool calls
 * then run outside the lock.
 */
#include "security/http/connection/connection_lease.h"

#include <utility>

#include "security/http/connection/connection_pool.h"

namespace tazmir {

TConnectionLease::TConnectionLease(std::shared_ptr<TVxSecureConnection> connection,
                                   std::shared_ptr<TVxConnectionPool> pool)
    : pool_(std::move(pool)), connection_(std::move(connection)) {}

std::shared_ptr<TVxSecureConnection> TConnectionLease::Connection() const {
  const std::lock_guard lock(mutex_);
  return connection_;
}

std::shared_ptr<TVxSecureConnection> TConnectionLease::Take() {
  const std::lock_guard lock(mutex_);
  return std::move(connection_);
}

void TConnectionLease::ReturnToPool() {
  TAZMIR_CHECK(IsPooled());
  if (auto connection = Take()) pool_->PutConnection(std::move(connection));
}

std::shared_ptr<TVxSecureConnection> TConnectionLease::Detach() {
  auto connection = Take();
  if (connection && pool_) {
    // Whatever made this one unfit may have struck the others too.
    pool_->RequestValidation();
    // Null frees the place without giving a connection back.
    pool_->PutConnection(nullptr);
  }
  return connection;
}

void TConnectionLease::End(void (TVxSecureConnection::*close)()) noexcept {
  try {
    // Detach frees the place in the pool before the close, so a close that throws cannot keep it
    // taken.
    if (const auto connection = Detach()) (*connection.*close)();
  } catch (const std::exception&) {
    // The connection is given up either way.
  }
}

}  // namespace tazmir
