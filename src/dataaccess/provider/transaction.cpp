#include "dataaccess/provider/transaction.h"

#include <algorithm>

namespace tazmir {

bool TCRTransaction::AddConnection(TCRConnection& connection) {
  if (std::ranges::find(connections_, &connection) != connections_.end()) return false;
  connections_.push_back(&connection);
  return true;
}

bool TCRTransaction::RemoveConnection(const TCRConnection& connection) {
  return std::erase(connections_, &connection) > 0;
}

void TCRTransaction::CheckActive() const {
  if (!active_) throw Exception("Can't perform operation on inactive transaction");
}

void TCRTransaction::CheckInactive() const {
  if (active_) throw Exception("Can't perform operation on active transaction");
}

void TCRTransaction::AssignConnect(const TCRTransaction& source) {
  active_ = source.active_;
  if (active_) owns_server_transaction_ = false;
}

void TCRTransaction::StartTransaction() {
  RaiseProcedureNotOverridden("TCRTransaction.StartTransaction");
}
void TCRTransaction::Commit() { RaiseProcedureNotOverridden("TCRTransaction.Commit"); }
void TCRTransaction::Rollback() { RaiseProcedureNotOverridden("TCRTransaction.Rollback"); }

void TCRTransaction::CommitRetaining() { RaiseOperationNotSupported(); }
void TCRTransaction::RollbackRetaining() { RaiseOperationNotSupported(); }
void TCRTransaction::Savepoint(std::string_view) { RaiseOperationNotSupported(); }
void TCRTransaction::ReleaseSavepoint(std::string_view) { RaiseOperationNotSupported(); }
void TCRTransaction::RollbackToSavepoint(std::string_view) { RaiseOperationNotSupported(); }

TPropertyTable<TCRTransaction> TCRTransaction::Properties() {
  using P = TProperty<TCRTransaction>;
  static constexpr P kTable[] = {
      P::Stored<&TCRTransaction::IsolationLevel>(prIsolationLevel),
      P::Stored<&TCRTransaction::reserved23_>(prReserved23),
  };
  return kTable;
}

void TCRTransaction::SetProp(int id, const Variant& value) {
  if (!TrySetProp(Properties(), *this, id, value)) RaiseInvalidProp("TCRTransaction.SetProp", id);
}

Variant TCRTransaction::GetProp(int id) const {
  if (auto value = TryGetProp(Properties(), *this, id)) return *value;
  RaiseInvalidProp("TCRTransaction.GetProp", id);
}

}  // namespace tazmir
