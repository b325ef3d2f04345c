/*
 * Opens, closes and runs the transactions of one data-access connection, which is either its own
 * or comes from a pool. Opening parses the connection string first, and the builder writes each
 * property back through SetProp, so the pooling settings are in place when JoinPool reads them.
 * Closing goes through the cursors, the transaction and the connection in that order. The default
 * type casts sit at the end of the connection's rule list, and a stored count marks where they
 * begin.
 */
#include "module/connection/connection.h"

#include <exception>

namespace tazmir {

// The callbacks hold `this` and look up connection_ at each call, so they still reach the right
// connection after JoinPool has replaced it. The object must stay at its address.
TPythonConnection::TPythonConnection(std::unique_ptr<TCRConnection> connection,
                                     TConnectionStringBuilderClass builder_class)
    : connection_(std::move(connection)),
      builder_(builder_class(
          {.GetMethod = [this](int id) { return GetProp(id); },
           .SetMethod = [this](int id, const Variant& value) { SetProp(id, value); }})) {}

TPythonConnection::~TPythonConnection() {
  try {
    InternalClose();
  } catch (...) {
    // It is closed all the same, and nobody is left to be told.
  }
}

// Opening and closing

void TPythonConnection::OpenWithConnectString(std::string_view text) {
  builder_->SetConnectionString(text);
  if (TPythonConnectionPooling::Instance().Enabled && !disable_pooling_) JoinPool();
  if (!pooled_) connection_->Connect();
  // JoinPool may have replaced connection_, so the default rules and their count are set up on the
  // connection now in use.
  ClearTypeCast();
}

void TPythonConnection::JoinPool() {
  const TPythonConnectionPool& settings = TPythonConnectionPooling::Instance().GetPool(pool_id_);
  TPooledConnection offer =
      TCRConnectionPoolManager::Of<TPythonConnectionPoolManager>()->GetConnection(
          {.PoolId = pool_id_,
           .ConnectionString = builder_->GetConnectionString(),
           .MinPoolSize = settings.MinPoolSize,
           .MaxPoolSize = settings.MaxPoolSize,
           .ConnectionLifeTime = settings.ConnectionLifetime,
           .Validate = settings.Validate});
  pooled_ = offer.Connection != nullptr;
  if (pooled_) {
    connection_ = std::move(offer.Connection);
  } else {
    // No connection was ready. The own one is tied to the offer, and since pooled_ is false the
    // caller goes on to connect it.
    offer.Adopt(*connection_);
  }
}

void TPythonConnection::InternalClose() {
  if (!connection_) return;
  std::exception_ptr first_failure;
  // Runs a step and keeps the first error for the end. The loop below ends because each cursor
  // takes itself off the list even when its closing raises.
  const auto attempt = [&](auto step) {
    try {
      step();
    } catch (...) {
      if (!first_failure) first_failure = std::current_exception();
    }
  };

  while (!cursors_.empty()) attempt([&] { (*cursors_.begin())->InternalClose(); });
  attempt([&] { Rollback(); });
  // Nobody knows what state the session is in, and no pool keeps one that is closed.
  if (first_failure) connection_->DisconnectQuietly();
  attempt([&] { ReleaseConnection(); });
  if (first_failure) std::rethrow_exception(first_failure);
}

void TPythonConnection::ReleaseConnection() {
  // Emptying connection_ first makes the object count as closed even if the disconnect raises;
  // another InternalClose then returns at once.
  std::unique_ptr<TCRConnection> connection = std::move(connection_);
  if (connection->Pool) {
    TCRConnection::ReturnToPool(std::move(connection));
  } else {
    connection->Disconnect();
  }
}

// Transactions

void TPythonConnection::SetAutocommit(bool value) {
  // The commit comes before the change, so if it raises, autocommit stays off.
  if (value && !autocommit_) Commit();
  autocommit_ = value;
}

void TPythonConnection::Commit() {
  if (InTransaction()) Transaction().Commit();
}

void TPythonConnection::Rollback() {
  if (InTransaction()) Transaction().Rollback();
}

bool TPythonConnection::BeginImplicitTransaction() {
  // False also when a transaction is already open: the caller then knows that it is not its own to
  // roll back.
  if (autocommit_ || InTransaction()) return false;
  Transaction().StartTransaction();
  return true;
}

void TPythonConnection::RollbackImplicitTransaction() noexcept {
  try {
    Rollback();
  } catch (...) {
    // The statement's error is the one to report. The transaction stays open for another try.
  }
}

// Type casts

void TPythonConnection::AddTypeCast(TMapRule rule, TDataType field_type) {
  TCRMapRules& rules = connection_->MapRules();
  if (!rules.AddRule(std::move(rule), field_type)) return;
  const size_t last = rules.Count() - 1;
  // The new rule was added last and moves to just before the defaults. With 4 defaults, the first
  // one goes from index 4 to 0 and the second from 5 to 1, which keeps the order of addition.
  rules.Move(last, last - default_type_cast_count_);
}

void TPythonConnection::ClearTypeCast() {
  TCRMapRules& rules = connection_->MapRules();
  rules.Clear();
  InitTypeCasts(rules);
  default_type_cast_count_ = rules.Count();
}

// Properties

TPropertyTable<TPythonConnection> TPythonConnection::Properties() {
  using P = TProperty<TPythonConnection>;
  static constexpr P kTable[] = {
      P::Stored<&TPythonConnection::autocommit_>(prPythonAutocommit),
      P::Stored<&TPythonConnection::disable_pooling_>(prDisablePooling),
      P::Stored<&TPythonConnection::pool_id_>(prPoolId),
  };
  return kTable;
}

Variant TPythonConnection::GetProp(int id) const {
  // The table holds this class's own properties; an id that is not in it belongs to the
  // data-access connection.
  if (auto value = TryGetProp(Properties(), *this, id)) return *value;
  return connection_->GetProp(id);
}

void TPythonConnection::SetProp(int id, const Variant& value) {
  if (!TrySetProp(Properties(), *this, id, value)) connection_->SetProp(id, value);
}

}  // namespace tazmir
