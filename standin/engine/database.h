#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "standin/engine/statement_cache.h"
#include "standin/engine/value.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace tazmir::standin {

// One opening of an SQLite file. Statements and transactions share it with their connection, and
// fail once it is closed. Thread-safe.
//
// SQLite has no output parameters, so a statement calls set_output(name, value) to set one.
class TDatabase {
 public:
  // By ParameterKey.
  using TOutputs = std::map<std::string, TValue>;

  // Makes the file if it is missing.
  explicit TDatabase(const std::string& path);

  // Rolls back what is not committed, and lets go of every lock on the file.
  void Close();

  // Raises when the database is closed or its file is gone.
  void Ping();
  void Interrupt();

  // Makes SQLite see what other connections have done to the tables of each database, attached
  // ones too, and forgets the statements that were compiled for the tables as they were.
  void RefreshSchema();

  // A transaction is known by the number that Begin gives. Rolling back one that has ended does
  // nothing.
  [[nodiscard]] int64_t Begin();
  void Commit(int64_t transaction);
  void Rollback(int64_t transaction);

  // What set_output has been given since the last call.
  [[nodiscard]] TOutputs TakeOutputs();

 private:
  friend class TStatement;

  struct TCloser {
    void operator()(sqlite3* handle) const;
  };
  struct TFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  // A statement that reads the schema of one database of the connection: main, temp or attached.
  struct TSchemaProbe {
    std::string database;
    std::unique_ptr<sqlite3_stmt, TFinalizer> statement;
  };

  // Held around every call of SQLite. Raises when the database is closed.
  [[nodiscard]] std::unique_lock<std::mutex> Lock();
  void Execute(const char* sql);
  [[nodiscard]] bool IsOpenTransaction(int64_t transaction) const;
  void Check(int result) const;
  // Whether the databases are those that the probes were made for. Makes them anew if not.
  [[nodiscard]] bool HasProbes();

  TOutputs outputs_;
  std::unique_ptr<sqlite3, TCloser> handle_;  // It outlives Close, as the statements do.
  std::mutex mutex_;
  TStatementCache statements_;               // Empty once closed.
  std::vector<TSchemaProbe> schema_probes_;  // Of RefreshSchema, in the connection's order.
  bool closed_ = false;
  int64_t last_transaction_ = 0;
};

// Copies a value of SQLite. The room that `dest` has for a text or bytes is used again.
void CopyValue(sqlite3_value* source, TValue& dest);

[[noreturn]] void RaiseNotOpen();

}  // namespace tazmir::standin
