#include "engine/access/transaction.h"

#include "engine/access/connection.h"
#include "engine/host/connection_api.h"

namespace tazmir {
namespace {

TAdoNetIsolationLevel EngineLevel(TCRIsolationLevel level) {
  switch (level) {
    case TCRIsolationLevel::ilReadCommitted:
      return TAdoNetIsolationLevel::anilReadCommitted;
    case TCRIsolationLevel::ilReadUnCommitted:
      return TAdoNetIsolationLevel::anilReadUncommitted;
    case TCRIsolationLevel::ilRepeatableRead:
      return TAdoNetIsolationLevel::anilRepeatableRead;
    case TCRIsolationLevel::ilSnapshot:
      return TAdoNetIsolationLevel::anilSnapshot;
    default:
      throw Exception("Unsupported transaction isolation level");
  }
}

}  // namespace

TAdoNetConnectionApi& TAdoNetTransaction::GetFirstConnection() const {
  if (Connections().empty()) throw Exception("There are no connections in the transaction");
  const auto& connection = CheckedCast<TAdoNetConnection>(*Connections().front());
  if (!connection.GetConnected()) {
    throw Exception("One of the connections in the transaction is not active");
  }
  return connection.GetEngineConnection();
}

void TAdoNetTransaction::StartTransaction() {
  CheckInactive();
  TAdoNetConnectionApi& connection = GetFirstConnection();
  engine_transaction_ = connection.BeginTransaction2(EngineLevel(IsolationLevel));
  MarkStarted();
}

void TAdoNetTransaction::Commit() { End(&TAdoNetTransactionApi::CommitTransaction); }

void TAdoNetTransaction::Rollback() { End(&TAdoNetTransactionApi::RollbackTransaction); }

void TAdoNetTransaction::End(void (TAdoNetTransactionApi::*engine_call)()) {
  CheckActive();
  if (OwnsServerTransaction()) (*engine_transaction_.*engine_call)();
  engine_transaction_.reset();
  ResetActive();
}

}  // namespace tazmir
