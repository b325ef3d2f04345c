#include "standin/engine/database.h"

#include <sqlite3.h>

#include <utility>

#include "runtime/exception.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "standin/engine/sql_text.h"

namespace tazmir::standin {
namespace {

// Short, because the holder of the lock may be waiting for the interpreter that the caller holds.
constexpr int kBusyMilliseconds = 2000;

template <class Sequence>
void Assign(TValue::TData& dest, const void* data, int size) {
  auto* sequence = std::get_if<Sequence>(&dest);
  if (!sequence) sequence = &dest.emplace<Sequence>();
  const auto* first = static_cast<const typename Sequence::value_type*>(data);
  if constexpr (std::is_same_v<Sequence, std::string>) {
    sequence->assign(first, size);
  } else {
    sequence->assign(first, first + size);
  }
}

void SetOutput(sqlite3_context* context, int, sqlite3_value** arguments) try {
  TValue name;
  CopyValue(arguments[0], name);
  auto& outputs = *static_cast<TDatabase::TOutputs*>(sqlite3_user_data(context));
  CopyValue(arguments[1], outputs[ParameterKey(name.AsText())]);
  sqlite3_result_value(context, arguments[1]);
} catch (const std::exception& error) {
  sqlite3_result_error(context, error.what(), -1);
}

}  // namespace

void TDatabase::TCloser::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

void TDatabase::TFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

TDatabase::TDatabase(const std::string& path) {
  constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &opened, kFlags, nullptr);
  handle_.reset(opened);
  Check(result);
  Check(sqlite3_busy_timeout(opened, kBusyMilliseconds));
  Check(sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr));
  // A misspelt name in double quotes is to be an error, not a text.
  Check(sqlite3_db_config(opened, SQLITE_DBCONFIG_DQS_DML, 0, nullptr));
  Check(sqlite3_create_function(opened, "set_output", 2, SQLITE_UTF8, &outputs_, SetOutput, nullptr,
                                nullptr));
}

void TDatabase::Close() {
  const std::lock_guard lock(mutex_);
  if (std::exchange(closed_, true)) return;
  sqlite3_stmt* statement = nullptr;
  while ((statement = sqlite3_next_stmt(handle_.get(), statement))) sqlite3_reset(statement);
  statements_.Forget();
  schema_probes_.clear();
  if (IsOpenTransaction(last_transaction_)) Execute("ROLLBACK");
}

void TDatabase::Ping() {
  const auto lock = Lock();
  int moved = 0;
  sqlite3_file_control(handle_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  if (moved) throw Exception("The database file is gone");
}

void TDatabase::Interrupt() { sqlite3_interrupt(handle_.get()); }

// Any statement that reads a table checks, when it runs, that the tables of its database have not
// changed, and is compiled again when they have. A probe of each database compiled again is how the
// stand-in learns of a change, whichever connection made it. Attaching or detaching a database
// changes what a name may stand for, so it counts as a change too.
void TDatabase::RefreshSchema() {
  const auto lock = Lock();
  bool changed = !HasProbes();
  // A probe that fails may have seen a change all the same, and would not see it again.
  ScopeExit forget([&] { statements_.Forget(); });
  for (const TSchemaProbe& probe : schema_probes_) {
    sqlite3_stmt* statement = probe.statement.get();
    const auto compiled = [&] {
      return sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, /*reset=*/0);
    };
    const int before = compiled();
    sqlite3_step(statement);
    Check(sqlite3_reset(statement));
    changed = changed || compiled() != before;
  }
  if (!changed) forget.Dismiss();
}

bool TDatabase::HasProbes() {
  size_t count = 0;
  bool same = true;
  for (int i = 0; const char* name = sqlite3_db_name(handle_.get(), i); ++i, ++count) {
    same = same && count < schema_probes_.size() && schema_probes_[count].database == name;
  }
  if (same && count == schema_probes_.size()) return true;

  schema_probes_.clear();
  ScopeExit undo([&] { schema_probes_.clear(); });
  for (int i = 0; const char* name = sqlite3_db_name(handle_.get(), i); ++i) {
    const std::string sql =
        "SELECT 1 FROM \"" + ReplaceAll(name, "\"", "\"\"") + "\".sqlite_schema LIMIT 1";
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v2(handle_.get(), sql.c_str(), -1, &statement, nullptr);
    schema_probes_.push_back({name, std::unique_ptr<sqlite3_stmt, TFinalizer>(statement)});
    Check(result);
  }
  undo.Dismiss();
  return false;
}

int64_t TDatabase::Begin() {
  const auto lock = Lock();
  Execute("BEGIN");
  return ++last_transaction_;
}

void TDatabase::Commit(int64_t transaction) {
  const auto lock = Lock();
  if (!IsOpenTransaction(transaction)) throw Exception("The transaction has ended");
  Execute("COMMIT");
}

// A rollback may take the tables back to what they were, and SQLite would not see that as a change.
void TDatabase::Rollback(int64_t transaction) {
  const std::lock_guard lock(mutex_);
  if (!IsOpenTransaction(transaction)) return;
  statements_.Forget();
  Execute("ROLLBACK");
}

TDatabase::TOutputs TDatabase::TakeOutputs() {
  const std::lock_guard lock(mutex_);
  return std::exchange(outputs_, {});
}

std::unique_lock<std::mutex> TDatabase::Lock() {
  std::unique_lock lock(mutex_);
  if (closed_) RaiseNotOpen();
  return lock;
}

void TDatabase::Execute(const char* sql) {
  Check(sqlite3_exec(handle_.get(), sql, nullptr, nullptr, nullptr));
}

bool TDatabase::IsOpenTransaction(int64_t transaction) const {
  return transaction == last_transaction_ && !sqlite3_get_autocommit(handle_.get());
}

void TDatabase::Check(int result) const {
  if (result != SQLITE_OK) throw Exception(sqlite3_errmsg(handle_.get()));
}

void CopyValue(sqlite3_value* source, TValue& dest) {
  TValue::TData& data = dest.Data();
  switch (sqlite3_value_type(source)) {
    case SQLITE_INTEGER:
      data = int64_t{sqlite3_value_int64(source)};
      break;
    case SQLITE_FLOAT:
      data = sqlite3_value_double(source);
      break;
    case SQLITE_TEXT: {
      const void* text = sqlite3_value_text(source);
      Assign<std::string>(data, text, sqlite3_value_bytes(source));
      break;
    }
    case SQLITE_BLOB: {
      const void* bytes = sqlite3_value_blob(source);
      Assign<TBytes>(data, bytes, sqlite3_value_bytes(source));
      break;
    }
    default:
      data = std::monostate();
  }
}

void RaiseNotOpen() { throw Exception("The connection is not open"); }

}  // namespace tazmir::standin
