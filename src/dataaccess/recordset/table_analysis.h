// Finds out from the text of a statement which table each field comes from, for providers whose
// server does not say.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "dataaccess/record/field_descs.h"
#include "dataaccess/sql/sql_info.h"

namespace tazmir {

using TSQLObjectsInfo = std::vector<TSQLObjectInfo>;

struct TSelectAnalysis {
  TSQLObjectsInfo Tables;  // In the order of the table references, without quotes.
  TCRColumnsInfo Columns;
  bool Unresolved = false;          // The text alone leaves the table of some column open.
  std::optional<size_t> StarTable;  // That of the first "*".
};

// `tables_are_guessed` says that `tables` did not come from the statement.
[[nodiscard]] TSelectAnalysis AnalyseSelect(std::string_view sql, const TCRTablesInfo& tables,
                                            bool tables_are_guessed, const TSQLInfo& sql_info);

// Sets TableInfo, ActualName and ColumnExpression of the data fields, which are TCRFieldDescs.
// Unless the analysis is unresolved, a column without a table is taken for one of the first.
void BindFieldsToTables(const TFieldDescs& fields, const TCRTablesInfo& tables,
                        TSelectAnalysis& analysis, const TSQLInfo& sql_info);

}  // namespace tazmir
