/*
 * Puts the provider classes on top of the SQLite C API and ties them together in kSQLiteProvider.
 * A command compiles its SQL through the connection, binds the parameters for each row and steps
 * the statement itself, unless it returns columns. Such a query is left bound but not stepped, and
 * the record set steps it to fetch rows. Opening, compiling and stepping raise an Exception with
 * SQLite's message on failure.
 */
#include "support/sqlite_provider/sqlite_provider.h"

#include "dataaccess/loader/simple_loader.h"
#include "datatypemap/converter_manager.h"
#include "datatypemap/map_rules.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "support/sqlite_provider/sqlite_record_set.h"

namespace tazmir::test {
namespace {

class TSQLiteTransaction : public TCRTransaction {
 public:
  // MarkStarted comes last, so a BEGIN that raises does not leave the transaction marked as
  // started.
  void StartTransaction() override {
    CheckInactive();
    Run("BEGIN");
    MarkStarted();
  }
  void Commit() override { End("COMMIT"); }
  void Rollback() override { End("ROLLBACK"); }
  void Savepoint(std::string_view name) override { Run(Format("SAVEPOINT %s", name)); }
  void RollbackToSavepoint(std::string_view name) override { Run(Format("ROLLBACK TO %s", name)); }

 private:
  void Run(std::string_view sql) { Connections().front()->ExecSQL(sql); }

  // When the COMMIT or ROLLBACK raises, ResetActive is skipped and the transaction is not marked
  // as ended.
  void End(std::string_view sql) {
    CheckActive();
    Run(sql);
    ResetActive();
  }
};

class TSQLiteMapRules : public TCRMapRules {
 public:
  TConverterManager& GetConverterManager() const override {
    static TConverterManager manager;
    return manager;
  }
};

class TSQLiteLoader : public TCRSimpleLoader {
 public:
  TSQLiteLoader() : TCRSimpleLoader(std::make_unique<TSQLiteCommand>()) {}
};

void BindBytes(sqlite3_stmt* statement, int index, const TBytes& bytes) {
  // SQLite binds NULL for a null pointer whatever the length, and an empty vector may have a null
  // data(). The pointer to "" keeps an empty value distinct from NULL.
  const void* data = bytes.empty() ? static_cast<const void*>("") : bytes.data();
  sqlite3_bind_blob64(statement, index, data, bytes.size(), SQLITE_TRANSIENT);
}

// The null flag is tested first, so the value of a null item is not converted. A blob object is
// bound as bytes only for a dtBlob parameter; for other types its content is bound as text.
// SQLITE_TRANSIENT makes SQLite copy the data, which may be gone before the statement is stepped.
void Bind(sqlite3_stmt* statement, int index, const TParamDesc& param, size_t row) {
  const Variant& value = param.GetItemValue(row);
  const auto* blob = value.GetObject<TBlob>();
  if (param.GetItemNull(row)) {
    sqlite3_bind_null(statement, index);
  } else if (value.IsInteger()) {
    sqlite3_bind_int64(statement, index, value.To<int64_t>());
  } else if (value.Is<double>()) {
    sqlite3_bind_double(statement, index, value.To<double>());
  } else if (value.Is<TBytes>() || (blob && param.GetDataType() == dtBlob)) {
    BindBytes(statement, index, blob ? blob->GetAsBytes() : *value.GetIf<TBytes>());
  } else {
    const std::string text = blob ? blob->GetAsString() : value.To<std::string>();
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

constexpr TSQLInfo kSQLInfo({.ParserClass = MakeSQLParser<>, .ReturningSupported = true});

}  // namespace

const TCRProvider kSQLiteProvider = {
    .SQLInfo = &kSQLInfo,
    .CommandClass = MakeInstance<TCRCommand, TSQLiteCommand>,
    .TransactionClass = MakeInstance<TCRTransaction, TSQLiteTransaction>,
    .MapRulesClass = MakeInstance<TCRMapRules, TSQLiteMapRules>,
    .RecordSetClass = MakeInstance<TCRRecordSet, TSQLiteRecordSet>,
    .LoaderClass = MakeInstance<TCRLoader, TSQLiteLoader>,
};

void TSQLiteConnection::Connect(std::string_view connect_string) {
  sqlite3* opened = nullptr;
  const int status = sqlite3_open(Server.empty() ? ":memory:" : Server.c_str(), &opened);
  // sqlite3_open can hand back a handle even when it fails, so the handle gets its owner before
  // the status is checked.
  database_.reset(opened);
  if (status != SQLITE_OK) throw Exception(sqlite3_errstr(status));
  connected_ = true;
  TCRConnection::Connect(connect_string);
}

void TSQLiteConnection::Disconnect() {
  database_.reset();
  connected_ = false;
}

SQLiteStatement TSQLiteConnection::Compile(const std::string& sql) {
  sqlite3_stmt* compiled = nullptr;
  const char* rest = nullptr;
  const int status = sqlite3_prepare_v2(database_.get(), sql.c_str(), -1, &compiled, &rest);
  // Owned before the checks below, so that the statement is finalized when one of them raises.
  SQLiteStatement statement(compiled, sqlite3_finalize);
  if (status != SQLITE_OK) throw Exception(sqlite3_errmsg(database_.get()));
  // SQLite compiles only the first statement and points `rest` behind it. "SELECT 1; SELECT 2"
  // leaves " SELECT 2" and raises, while a trailing line feed is accepted.
  TAZMIR_CHECK(Trim(rest).empty(), "More than one statement");
  return statement;
}

bool TSQLiteConnection::Step(sqlite3_stmt* statement) {
  const int status = sqlite3_step(statement);
  if (status != SQLITE_ROW && status != SQLITE_DONE)
    throw Exception(sqlite3_errmsg(database_.get()));
  return status == SQLITE_ROW;
}

std::string TSQLiteConnection::Query(const std::string& sql) {
  const SQLiteStatement statement = Compile(sql);
  std::string rows;
  // The separator is empty before the first value, a comma after a column and a bar after a row:
  // the rows (1, 2) and (3, NULL) give "1,2|3,NULL".
  for (const char* separator = ""; Step(statement.get()); separator = "|") {
    for (int i = 0; i < sqlite3_column_count(statement.get()); ++i, separator = ",") {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), i));
      rows.append(separator).append(text ? text : "NULL");
    }
  }
  return rows;
}

void TSQLiteCommand::Execute() {
  auto& connection = CheckedCast<TSQLiteConnection>(*GetConnection());
  // A command with a parent has its placeholders filled from the parent's parameters, not its own.
  const TParamDescs& params = ParentCommand() ? ParentCommand()->Params() : Params();
  statement_ = connection.Compile(FinalSQL());
  // Having result columns is what makes a query, so an INSERT with RETURNING counts as one too.
  const bool is_query = sqlite3_column_count(Statement()) > 0;
  CommandType = is_query ? TCommandType::ctCursor : TCommandType::ctStatement;

  // With BatchOffset 2 and BatchIters 3 this runs for rows 2, 3 and 4. The reset must come first,
  // as SQLite refuses to bind to a statement that has been stepped and not reset. SQLite numbers
  // parameters from 1, hence the + 1 on the index.
  for (int row = BatchOffset; row < BatchOffset + BatchIters; ++row) {
    sqlite3_reset(Statement());
    for (size_t i = 0; i < params.Count(); ++i)
      Bind(Statement(), static_cast<int>(i) + 1, params.Items(i), row);
    if (!is_query) connection.Step(Statement());
  }
  state_ = TCursorState::csExecuted;
}

}  // namespace tazmir::test
