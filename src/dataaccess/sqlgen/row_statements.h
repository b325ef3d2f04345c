#pragma once

#include <optional>
#include <string>

#include "dataaccess/recordset/update_info.h"
#include "dataaccess/sqlgen/generator_service.h"
#include "dataaccess/sqlgen/statement_writer.h"

namespace tazmir {

enum class TStatementType {
  stQuery,
  stInsert,
  stUpdate,
  stDelete,
  stLock,
  stRefresh,
  stCustom,
  stRefreshQuick,
  stRefreshCheckDeleted,
  stBatchUpdate,
  stRecCount,
};

// Writes one statement about the current row of a record set's updating table.
class TRowStatement {
 public:
  struct TRequest {
    TStatementType type;
    bool modified_only = false;
    std::optional<size_t> index;
  };

  TRowStatement(TCRRecordSet& data_set, const TSQLGeneratorService& service,
                const TCRTableInfo& table, const TRequest& request, TStatementWriter& out);

  void Write();

 private:
  void WriteInsert();
  void WriteUpdate();
  void WriteRefresh();
  void WriteCheckDeleted();

  // Finds the row by its keys, or else by its identity field, or else by all it can compare.
  void WriteConditions(std::optional<size_t> index);
  void WriteKeyCondition(const TCRFieldDesc& field, std::optional<size_t> index);

  bool IsRefresh() const { return request_.type == TStatementType::stRefresh; }
  bool RefreshesByQuery() const;
  bool IsNull(const TFieldDesc& field, TRecordView record) const;
  bool IsModified(const TFieldDesc& field) const;
  std::string TableName() const;

  TCRRecordSet& data_set_;
  const TSQLGeneratorService& service_;
  const TCRTableInfo& table_;
  const TRequest request_;
  TStatementWriter& out_;
  TKeyAndDataFields fields_;
};

// How the clauses of a record set's statement are found.
[[nodiscard]] TClauseOptions ClauseOptionsOf(const TCRRecordSet& data_set);

// A refresh selects field number n, counted from 0, as "_n".
[[nodiscard]] std::string GenerateAlias(const TFieldDesc& field);
[[nodiscard]] std::optional<size_t> ParseAlias(std::string_view alias);

}  // namespace tazmir
