// A small provider over SQLite, on which the provider-independent classes are tested.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

#include "dataaccess/provider/command.h"
#include "dataaccess/provider/connection.h"

namespace tazmir::test {

extern const TCRProvider kSQLiteProvider;

using SQLiteStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Server names the database file; when it is empty the database is in memory.
class TSQLiteConnection : public TCRConnection {
 public:
  explicit TSQLiteConnection(const TCRProvider& provider = kSQLiteProvider)
      : TCRConnection(provider) {}
  ~TSQLiteConnection() override { DisconnectQuietly(); }

  void Connect(std::string_view connect_string = {}) override;
  void Disconnect() override;
  void Ping() override { Query("SELECT 1"); }
  bool CheckIsValid() override { return is_valid_; }
  void AssignConnect(TCRConnection*) override { RaiseOperationNotSupported(); }
  std::string GetServerVersion() override { return sqlite3_libversion(); }
  std::string GetServerVersionFull() override { return sqlite3_sourceid(); }
  std::string GetClientVersion() override { return GetServerVersion(); }

  // Raises for a text of more than one statement.
  [[nodiscard]] SQLiteStatement Compile(const std::string& sql);

  // Whether a row is ready.
  bool Step(sqlite3_stmt* statement);

  // Runs a statement past the classes under test. Gives its rows as "a,b|c,d".
  std::string Query(const std::string& sql);

 private:
  std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> database_{nullptr, sqlite3_close_v2};
};

// Runs its statement once for each row of a batch. A query is left before its first row.
class TSQLiteCommand : public TCRCommand {
 public:
  TSQLiteCommand() : TCRCommand(kSQLiteProvider) {}

  void Execute() override;
  bool GetPrepared() const override { return state_ >= TCursorState::csPrepared; }
  TCursorState GetCursorState() const override { return state_; }
  void SetCursorState(TCursorState state) override { state_ = state; }
  std::string CreateProcCall(std::string_view, bool, bool) override {
    RaiseOperationNotSupported();
  }

  [[nodiscard]] sqlite3_stmt* Statement() const { return statement_.get(); }

 private:
  bool NeedBatchTransaction() const override { return true; }
  bool NeedBatchSavepoint() const override { return true; }

  SQLiteStatement statement_{nullptr, sqlite3_finalize};
  TCursorState state_ = TCursorState::csInactive;
};

}  // namespace tazmir::test
