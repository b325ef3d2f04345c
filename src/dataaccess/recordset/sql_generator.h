#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "dataaccess/provider/param_desc.h"
#include "dataaccess/record/row.h"
#include "dataaccess/recordset/cr_field_desc.h"

namespace tazmir {

class ESmartFetchError : public Throwable<ESmartFetchError> {
 public:
  using Throwable::Throwable;
};

// What is worked out once for all the data-by-key statements of an open record set.
struct TSmartFetchInfo {
  TFieldDescArray KeyFieldDescs;
  TDAParamsInfo ParamsInfo;  // Of the user's statement.

  // For the generator: the text before and after the place of the key condition.
  std::string Head;
  std::string Tail;
};

// Writes statements for the record set that it is attached to.
class TSQLGenerator {
 public:
  virtual ~TSQLGenerator() = default;

  // A generator of the same class for the same record set.
  [[nodiscard]] virtual std::unique_ptr<TSQLGenerator> Clone() const = 0;

  [[nodiscard]] virtual std::string GenerateTableSQL(std::string_view table,
                                                     std::string_view order_fields) = 0;
  [[nodiscard]] virtual std::string GenerateRecCountSQL(bool use_final_sql) = 0;
  [[nodiscard]] virtual std::string GenerateSelectValues(std::string_view expression) = 0;
  [[nodiscard]] virtual std::string GenerateEmptyTableSQL(std::string_view table) = 0;

  // The rest is for smart fetch. `sql` is the user's statement, which the command no longer holds.

  // The statement with a condition that no row meets.
  [[nodiscard]] virtual std::string GenerateEmptyCondition(std::string_view sql) = 0;

  // Selects only the record set's key fields, and then the `extra_fields` that are not among them.
  // Empty when the statement is no SELECT.
  [[nodiscard]] virtual std::string GenerateKeyOnlySQL(std::string_view sql,
                                                       const TFieldDescArray& extra_fields) = 0;

  // Raises ESmartFetchError unless the final text is a SELECT; otherwise completes `info`.
  virtual void CheckSelectSQL(std::string_view final_sql, TSmartFetchInfo& info) = 0;

  // The final text that selects `rows` by their keys. The key values become parameters of the
  // command, whose occurrences `params_info` lists; the record set removes them again.
  [[nodiscard]] virtual std::string GenerateRowsKeyCondition(const TSmartFetchInfo& info,
                                                             TDAParamsInfo& params_info,
                                                             std::span<const TRecordView> rows) = 0;
};

}  // namespace tazmir
