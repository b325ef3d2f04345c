#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standin/engine/database.h"
#include "standin/engine/field.h"
#include "standin/engine/statement_cache.h"

struct sqlite3_stmt;

namespace tazmir::standin {

// One compiled statement. It is for one thread at a time, but its database may be closed by any.
// It comes from its database's cache of statements when one of the same text waits there, and goes
// back to it at the end.
class TStatement {
 public:
  // Raises unless `sql` is exactly one statement.
  TStatement(std::shared_ptr<TDatabase> database, std::string_view sql);
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  ~TStatement();

  [[nodiscard]] TDatabase& Database() const { return *database_; }
  [[nodiscard]] bool IsQuery() const { return compiled_.is_query; }
  // Whether the tables may have changed since the statement was compiled, as far as its database
  // has learnt. See TDatabase::RefreshSchema.
  [[nodiscard]] bool MayBeStale() const;

  // The ParameterKey of each marker; empty for a "?".
  [[nodiscard]] const std::vector<std::string>& Markers() const { return compiled_.markers; }
  void Bind(size_t marker, const TValue& value);

  // Runs on to the next row, and copies it. At the end, and after a failure, the statement is ready
  // to run again.
  bool Step(TRow& row);
  // Gives up the rows that are left.
  void Reset();

  // Of the last whole run; -1 unless the statement inserts, updates or deletes.
  [[nodiscard]] int32_t RecordsAffected() const { return records_affected_; }

  // A field without a declared type takes that of its value in `sample`, or else is a String.
  [[nodiscard]] std::vector<TField> Describe(const TRow& sample);
  [[nodiscard]] bool NeedsSample() const;

 private:
  [[nodiscard]] std::optional<TFieldType> DeclaredType(int column) const;
  void DescribeOrigin(int column, TField& field) const;

  std::shared_ptr<TDatabase> database_;
  std::string text_;  // As SQLite reads it.
  TCompiled compiled_;
  uint64_t generation_ = 0;  // Of the cache, when the statement was compiled or taken from it.
  int32_t records_affected_ = -1;
};

}  // namespace tazmir::standin
