#pragma once

#include <string_view>

#include "dataaccess/sql/sql_info.h"

namespace tazmir {

enum class TParsedSQLType {
  qtUnparsed,
  qtUnknown,
  qtSelect,
  qtCursor,
  qtInsert,
  qtUpdate,
  qtDelete,
  qtInsertReturning,
  qtUpdateReturning,
  qtExecuteBlock,
  qtCreate,
  qtDrop,
  qtCallProc,
  qtSelectProc,
  qtSelectInto,
  qtDeleteReturning,
  qtInsertOnConflict,
  qtUpdateOrInsert,
  qtInsertOnConflictReturning,
  qtCopyIn,
  qtCopy,
};

// Classifies a statement by its first word and the clauses that follow.
[[nodiscard]] TParsedSQLType ClassifySQL(std::string_view sql, TSQLParserClass parser_class,
                                         const TSQLInfo& info);

// Classifies a statement on the side, for a scanner that reads it anyway. Here the first statement
// keyword decides, wherever it stands.
class TSQLTypeTracker {
 public:
  explicit TSQLTypeTracker(const TSQLInfo& info) : info_(info) {}

  void See(int code);
  [[nodiscard]] TParsedSQLType Type() const { return type_; }

 private:
  const TSQLInfo& info_;
  TParsedSQLType type_ = TParsedSQLType::qtUnknown;
  bool after_with_ = false;
};

}  // namespace tazmir
