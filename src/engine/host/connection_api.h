#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/abi/codes.h"
#include "engine/host/handle.h"

namespace tazmir {

// The source of all connections, as TAdoNetFactoryLoader hands it out.
class TAdoNetFactoryApi : public TAdoNetHandle<&TEngineEntries::ReleaseFactory> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] IAdoNetConnection CreateConnection();
  [[nodiscard]] IAdoNetConnection CreateConnection2(int32_t index);
  void SetDecimalSeparator(char16_t value);
};

// A session with the service.
class TAdoNetConnectionApi : public TAdoNetHandle<&TEngineEntries::ReleaseConnection> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] std::u16string GetConnectionString() const;
  void SetConnectionString(std::u16string_view value);
  [[nodiscard]] int32_t GetConnectionTimeout() const;
  [[nodiscard]] std::u16string GetConnectionDatabase() const;
  [[nodiscard]] TAdoNetConnectionState GetConnectionState() const;

  void OpenConnection();
  void PingConnection();
  void CloseConnection();
  void ChangeConnectionDatabase(std::u16string_view name);

  [[nodiscard]] IAdoNetTransaction BeginTransaction();
  [[nodiscard]] IAdoNetTransaction BeginTransaction2(TAdoNetIsolationLevel level);
  [[nodiscard]] IAdoNetCommand CreateConnectionCommand();

  // Each of these three may be null.
  [[nodiscard]] IAdoNetDataTable GetConnectionSchema() const;
  [[nodiscard]] IAdoNetDataTable GetConnectionSchema2(std::u16string_view collection) const;
  [[nodiscard]] IAdoNetDataTable GetConnectionSchema3(
      std::u16string_view collection, std::span<const std::u16string> restrictions) const;

  [[nodiscard]] bool IsSchemaPattern(std::u16string_view pattern) const;
  void SetLogFileName(std::u16string_view name);
  void SetMetadataCacheLifeTime(int32_t seconds);
};

// A transaction of one connection.
class TAdoNetTransactionApi : public TAdoNetHandle<&TEngineEntries::ReleaseTransaction> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] IAdoNetConnection GetTransactionConnection() const;  // May be null.
  [[nodiscard]] TAdoNetIsolationLevel GetTransactionIsolationLevel() const;
  void CommitTransaction();
  void RollbackTransaction();
};

}  // namespace tazmir
