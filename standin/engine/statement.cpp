/*
 * Carries one SQLite statement from its compiling to its return to the cache. The constructor
 * takes a waiting handle from the database's cache or compiles a new one, and the destructor gives
 * it back. In between, a caller binds values, steps through the rows and may ask for the fields.
 * The calls into SQLite are made under the database's lock, since its statements share one
 * connection with its error state and change count. DeclaredType and DescribeOrigin take no lock
 * themselves and rely on their callers for it.
 */
#include "standin/engine/statement.h"

#include <sqlite3.h>

#include <utility>

#include "runtime/exception.h"
#include "runtime/utility.h"
#include "standin/engine/sql_text.h"

namespace tazmir::standin {

TStatement::TStatement(std::shared_ptr<TDatabase> database, std::string_view sql)
    : database_(std::move(database)), text_(RewriteMarkers(sql)) {
  const auto lock = database_->Lock();
  // Read under the same lock as the take or the compile, so that no Forget can come between them.
  // The destructor hands it to Keep, which compares it.
  generation_ = database_->statements_.Generation();
  if (std::optional<TCompiled> kept = database_->statements_.Take(text_)) {
    compiled_ = std::move(*kept);
    return;
  }

  sqlite3_stmt*& handle = compiled_.handle;
  const char* rest = nullptr;
  database_->Check(sqlite3_prepare_v2(database_->handle_.get(), text_.c_str(), -1, &handle, &rest));
  // The destructor does not run when a constructor throws, so the handle must be finalized here
  // until Dismiss.
  ScopeExit undo([&] { sqlite3_finalize(handle); });
  // SQLite gives a null handle for blank text or a lone comment, and points rest past the first
  // statement. A trailing semicolon or comment is accepted, a second statement is not.
  if (!handle || !SkipFiller({rest, text_.data() + text_.size()}).empty()) {
    throw Exception("The command text must be exactly one statement");
  }
  const bool writes = !sqlite3_stmt_readonly(handle);
  // A statement that writes is no query even if it gives rows, as INSERT with RETURNING does.
  compiled_.is_query = !writes && sqlite3_column_count(handle) > 0;
  compiled_.changes_rows = writes && MayChangeRows(text_);
  for (int marker = 1; marker <= sqlite3_bind_parameter_count(handle); ++marker) {
    const char* name = sqlite3_bind_parameter_name(handle, marker);
    // SQLite's name includes the prefix, which is skipped: :id is kept as ID. The entry for
    // SQLite's marker 1 is at index 0, as Bind expects.
    compiled_.markers.push_back(name && *name != '?' ? ParameterKey(name + 1) : "");
  }
  undo.Dismiss();
}

TStatement::~TStatement() {
  const std::lock_guard lock(database_->mutex_);
  // A closed database gets no statement back for its cache, so the handle is finalized here. The
  // flag is read under the mutex, so that a close on another thread cannot slip in between.
  if (database_->closed_) {
    sqlite3_finalize(compiled_.handle);
  } else {
    database_->statements_.Keep(std::move(text_), std::move(compiled_), generation_);
  }
}

bool TStatement::MayBeStale() const {
  const auto lock = database_->Lock();
  return generation_ != database_->statements_.Generation();
}

// SQLite refuses new values while a run is under way, so the rows must have been read to the end
// or given up with Reset.
void TStatement::Bind(size_t marker, const TValue& value) {
  const int at = static_cast<int>(marker) + 1;
  const Overloaded bind{
      [&](std::monostate) { return sqlite3_bind_null(compiled_.handle, at); },
      [&](int64_t number) { return sqlite3_bind_int64(compiled_.handle, at, number); },
      [&](double number) { return sqlite3_bind_double(compiled_.handle, at, number); },
      [&](const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the value need not outlive the call.
        return sqlite3_bind_text64(compiled_.handle, at, text.data(), text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
      },
      [&](const TBytes& bytes) {
        // An empty vector may have a null data pointer, which SQLite would bind as NULL. A blob of
        // no bytes stays distinct from a null.
        if (bytes.empty()) return sqlite3_bind_zeroblob(compiled_.handle, at, 0);
        return sqlite3_bind_blob64(compiled_.handle, at, bytes.data(), bytes.size(),
                                   SQLITE_TRANSIENT);
      }};
  const auto lock = database_->Lock();
  database_->Check(std::visit(bind, value.Data()));
}

bool TStatement::Step(TRow& row) {
  const auto lock = database_->Lock();
  if (sqlite3_step(compiled_.handle) != SQLITE_ROW) {
    // After a failed step, sqlite3_reset gives that step's error again, so this one call both
    // readies the statement and reports the failure.
    database_->Check(sqlite3_reset(compiled_.handle));
    // SQLite leaves this count alone for statements such as CREATE TABLE, which would otherwise
    // report the rows of an earlier one. It is read before the lock is released, so that no other
    // statement can replace it.
    if (compiled_.changes_rows) records_affected_ = sqlite3_changes(database_->handle_.get());
    return false;
  }
  row.resize(sqlite3_column_count(compiled_.handle));
  int column = 0;
  for (TValue& value : row) CopyValue(sqlite3_column_value(compiled_.handle, column++), value);
  return true;
}

void TStatement::Reset() {
  const std::lock_guard lock(database_->mutex_);
  sqlite3_reset(compiled_.handle);
}

std::vector<TField> TStatement::Describe(const TRow& sample) {
  const auto lock = database_->Lock();
  // Counts how often SQLite has compiled the statement again by itself; the 0 leaves the counter
  // running. Fields noted at 0 no longer serve once it stands at 1.
  const int compiled = sqlite3_stmt_status(compiled_.handle, SQLITE_STMTSTATUS_REPREPARE, 0);
  if (compiled_.declared_fields && compiled_.described_at == compiled) {
    return *compiled_.declared_fields;
  }
  std::vector<TField> fields(sqlite3_column_count(compiled_.handle));
  bool is_declared = true;
  for (int column = 0; TField & field : fields) {
    field.name = sqlite3_column_name(compiled_.handle, column);
    if (const auto declared = DeclaredType(column)) {
      field.type = *declared;
    } else {
      is_declared = false;
      if (!sample.empty()) field.type.db_type = DbTypeOf(sample[column]);
    }
    DescribeOrigin(column++, field);
  }
  // One field typed from a sample bars the whole list from being kept, since another row could
  // give another type.
  compiled_.declared_fields.reset();
  if (is_declared) {
    compiled_.declared_fields = fields;
    compiled_.described_at = compiled;
  }
  return fields;
}

bool TStatement::NeedsSample() const {
  const auto lock = database_->Lock();
  const int compiled = sqlite3_stmt_status(compiled_.handle, SQLITE_STMTSTATUS_REPREPARE, 0);
  if (compiled_.declared_fields && compiled_.described_at == compiled) return false;
  // One column without a usable declared type is enough. A statement without columns needs no
  // sample.
  for (int column = 0; column < sqlite3_column_count(compiled_.handle); ++column) {
    if (!DeclaredType(column)) return true;
  }
  return false;
}

std::optional<TFieldType> TStatement::DeclaredType(int column) const {
  // SQLite gives null for an expression such as count(*), which has no declaration.
  const char* declared = sqlite3_column_decltype(compiled_.handle, column);
  return declared ? ParseFieldType(declared) : std::nullopt;
}

void TStatement::DescribeOrigin(int column, TField& field) const {
  const char* schema = sqlite3_column_database_name(compiled_.handle, column);
  const char* table = sqlite3_column_table_name(compiled_.handle, column);
  const char* name = sqlite3_column_origin_name(compiled_.handle, column);
  // An expression has no column behind it, so its field keeps the defaults.
  if (!schema || !table || !name) return;
  field.base_schema = schema;
  field.base_table = table;
  field.base_column = name;

  // A table-valued function has no such facts, and its fields keep the defaults.
  int not_null = 0;
  int key = 0;
  int auto_increment = 0;
  sqlite3_table_column_metadata(database_->handle_.get(), schema, table, name, nullptr, nullptr,
                                &not_null, &key, &auto_increment);
  field.allows_null = !not_null;
  field.is_key = key;
  field.is_auto_increment = auto_increment;
}

}  // namespace tazmir::standin
