#pragma once

#include "dataaccess/provider/transaction.h"
#include "engine/host/handle.h"

namespace tazmir {

// A transaction of the engine, on the first of its connections.
//
// When the engine refuses to commit or roll back, the transaction stays active.
class TAdoNetTransaction : public TCRTransaction {
 public:
  // ilIsolated and ilCustom raise.
  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;

 private:
  [[nodiscard]] TAdoNetConnectionApi& GetFirstConnection() const;
  void End(void (TAdoNetTransactionApi::*engine_call)());

  IAdoNetTransaction engine_transaction_;
};

}  // namespace tazmir
