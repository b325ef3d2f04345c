#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "dataaccess/provider/properties.h"

namespace tazmir {

class TCRConnection;

enum class TCRIsolationLevel {
  ilReadCommitted,
  ilReadUnCommitted,
  ilRepeatableRead,
  ilIsolated,
  ilSnapshot,
  ilCustom
};

// The half of a transaction that no provider needs to write: its connections, settings and state.
//
// It does not lock by itself; threads that share one take Lock() around its use.
class TCRTransaction {
 public:
  virtual ~TCRTransaction() = default;

  TCRIsolationLevel IsolationLevel = TCRIsolationLevel::ilReadCommitted;

  // These tell whether they changed the list, which owns nothing.
  bool AddConnection(TCRConnection& connection);
  bool RemoveConnection(const TCRConnection& connection);
  [[nodiscard]] const std::vector<TCRConnection*>& Connections() const { return connections_; }

  [[nodiscard]] bool GetInTransaction() const { return active_; }
  void CheckActive() const;
  void CheckInactive() const;
  void ResetActive() { active_ = false; }

  // Takes on the state of `source`, whose transaction on the server it then is.
  void AssignConnect(const TCRTransaction& source);

  // A provider supplies these three: it checks the state, acts, and calls MarkStarted or
  // ResetActive.
  virtual void StartTransaction();
  virtual void Commit();
  virtual void Rollback();

  // These raise unless the provider has them.
  virtual void CommitRetaining();
  virtual void RollbackRetaining();
  virtual void Savepoint(std::string_view name);
  virtual void ReleaseSavepoint(std::string_view name);
  virtual void RollbackToSavepoint(std::string_view name);

  virtual void SetProp(int id, const Variant& value);
  [[nodiscard]] virtual Variant GetProp(int id) const;

  // Statements that run under the lock may take it again.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }

 protected:
  void MarkStarted() { active_ = owns_server_transaction_ = true; }

  // Whether Commit and Rollback are to end the transaction on the server.
  [[nodiscard]] bool OwnsServerTransaction() const { return owns_server_transaction_; }

 private:
  static TPropertyTable<TCRTransaction> Properties();

  std::recursive_mutex mutex_;
  std::vector<TCRConnection*> connections_;
  bool active_ = false;
  bool owns_server_transaction_ = true;
  bool reserved23_ = false;
};

}  // namespace tazmir
