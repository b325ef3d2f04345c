#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "standin/engine/data_table.h"
#include "standin/engine/database.h"
#include "standin/engine/settings.h"

namespace tazmir::standin {

class TCommand;
class TTransaction;

// Any credentials, or none, are accepted, except the password or refresh token "wrong". Another
// thread may ping or close the connection while it is in use.
class TConnection : public std::enable_shared_from_this<TConnection> {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetConnection;

  explicit TConnection(char decimal_separator) : decimal_separator_(decimal_separator) {}

  // Raises unless the connection is open.
  [[nodiscard]] std::shared_ptr<TDatabase> Database();
  [[nodiscard]] char DecimalSeparator() const { return decimal_separator_; }

  std::string_view GetConnectionString() { return text_; }
  void SetConnectionString(std::string text);
  int32_t GetConnectionTimeout();
  std::string_view GetConnectionDatabase() { return "main"; }
  TAdoNetConnectionState GetConnectionState();

  void OpenConnection();
  void PingConnection() { Database()->Ping(); }
  void CloseConnection();
  void ChangeConnectionDatabase(std::string name);

  std::shared_ptr<TTransaction> BeginTransaction();
  std::shared_ptr<TTransaction> BeginTransaction2(TAdoNetIsolationLevel level);
  std::shared_ptr<TCommand> CreateConnectionCommand();

  std::shared_ptr<TDataTable> GetConnectionSchema();
  std::shared_ptr<TDataTable> GetConnectionSchema2(std::string collection);
  std::shared_ptr<TDataTable> GetConnectionSchema3(std::string collection,
                                                   std::vector<std::string> restrictions);
  bool IsSchemaPattern(std::string pattern);

  // The stand-in has neither a log file nor a cache. Tests find these values in the call log.
  void SetLogFileName(std::string) {}
  void SetMetadataCacheLifeTime(int32_t) {}

 private:
  const char decimal_separator_;
  std::string text_;
  TSettings settings_;
  std::mutex mutex_;  // Guards database_.
  std::shared_ptr<TDatabase> database_;
};

// One that is released while it is open is rolled back.
class TTransaction {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetTransaction;

  TTransaction(std::shared_ptr<TConnection> connection, TAdoNetIsolationLevel level);
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  ~TTransaction();

  std::shared_ptr<TConnection> GetTransactionConnection() { return connection_; }
  TAdoNetIsolationLevel GetTransactionIsolationLevel() { return level_; }
  void CommitTransaction() { database_->Commit(number_); }
  void RollbackTransaction() { database_->Rollback(number_); }

 private:
  std::shared_ptr<TConnection> connection_;
  std::shared_ptr<TDatabase> database_;
  TAdoNetIsolationLevel level_;
  int64_t number_;
};

// Thread-safe.
class TFactory {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetProviderFactory;

  std::shared_ptr<TConnection> CreateConnection();
  // There is one kind of connection, with the index 0.
  std::shared_ptr<TConnection> CreateConnection2(int32_t index);
  // For the connections that are made from now on.
  void SetDecimalSeparator(char16_t value);

 private:
  std::atomic<char> decimal_separator_ = '.';
};

}  // namespace tazmir::standin
