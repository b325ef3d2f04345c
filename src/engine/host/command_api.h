#pragma once

#include <string>
#include <string_view>

#include "engine/abi/codes.h"
#include "engine/host/handle.h"

namespace tazmir {

// A statement with its parameters.
class TAdoNetCommandApi : public TAdoNetHandle<&TEngineEntries::ReleaseCommand> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] std::u16string GetCommandText() const;
  void SetCommandText(std::u16string_view value);
  [[nodiscard]] int32_t GetCommandTimeout() const;
  void SetCommandTimeout(int32_t seconds);
  [[nodiscard]] TAdoNetCommandType GetCommandType() const;
  void SetCommandType(TAdoNetCommandType value);
  [[nodiscard]] IAdoNetConnection GetCommandConnection() const;  // May be null.
  void SetCommandConnection(const TAdoNetConnectionApi& connection);
  [[nodiscard]] IAdoNetTransaction GetCommandTransaction() const;  // May be null.
  void SetCommandTransaction(const TAdoNetTransactionApi& transaction);
  [[nodiscard]] IAdoNetParameterCollection GetCommandParameters() const;

  int32_t ExecuteCommandNonQuery();
  [[nodiscard]] IAdoNetValue ExecuteCommandScalar();  // May be null.
  [[nodiscard]] IAdoNetDataReader ExecuteCommandReader();
  [[nodiscard]] IAdoNetDataReader ExecuteCommandReader2(TAdoNetCommandBehavior behavior);
  void PrepareCommand();
  void CancelCommand();
  [[nodiscard]] IAdoNetParameter CreateCommandParameter();
};

// The result of ExecuteCommandScalar. The engine has no entry to read it, and none of its own to
// release it.
class TAdoNetValueApi : public TAdoNetHandle<&TEngineEntries::ReleaseTransaction> {
 public:
  using TAdoNetHandle::TAdoNetHandle;
};

}  // namespace tazmir
