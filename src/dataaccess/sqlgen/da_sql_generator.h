#pragma once

#include <memory>

#include "dataaccess/recordset/sql_generator.h"
#include "dataaccess/sqlgen/row_statements.h"

namespace tazmir {

// Writes standard SQL about one record set. It keeps nothing from one statement to the next.
class TDASQLGenerator : public TSQLGenerator {
 public:
  explicit TDASQLGenerator(std::shared_ptr<const TSQLGeneratorService> service)
      : service_(std::move(service)) {}

  // Not owned. All but GenerateRecCountSQL and the texts about a named table need one.
  void SetDataSet(TCRRecordSet* data_set) { data_set_ = data_set; }

  // A statement about the current row, with its parameter references in `params_info`. It is empty
  // when there is no updating table or nothing to update. `modified_only` leaves out the fields
  // that have not changed; `index` goes into the names of the parameters.
  [[nodiscard]] std::string GenerateSQL(TDAParamsInfo& params_info, TStatementType type,
                                        bool modified_only = false,
                                        std::optional<size_t> index = std::nullopt);

  // Selects every visible field that has a table, each under its alias.
  [[nodiscard]] std::string GenerateFullRefreshSelect(std::string_view condition);

  // TSQLGenerator. A clone shares the service.
  [[nodiscard]] std::unique_ptr<TSQLGenerator> Clone() const override {
    return std::make_unique<TDASQLGenerator>(*this);
  }
  [[nodiscard]] std::string GenerateTableSQL(std::string_view table,
                                             std::string_view order_fields) override;
  [[nodiscard]] std::string GenerateRecCountSQL(bool use_final_sql) override;
  [[nodiscard]] std::string GenerateSelectValues(std::string_view expression) override;
  [[nodiscard]] std::string GenerateEmptyTableSQL(std::string_view table) override;
  [[nodiscard]] std::string GenerateEmptyCondition(std::string_view sql) override;
  [[nodiscard]] std::string GenerateKeyOnlySQL(std::string_view sql,
                                               const TFieldDescArray& extra_fields) override;
  void CheckSelectSQL(std::string_view final_sql, TSmartFetchInfo& info) override;
  [[nodiscard]] std::string GenerateRowsKeyCondition(const TSmartFetchInfo& info,
                                                     TDAParamsInfo& params_info,
                                                     std::span<const TRecordView> rows) override;

 protected:
  [[nodiscard]] virtual TParamStyle ParamStyle() const { return {}; }
  [[nodiscard]] TCRRecordSet& DataSet() const;

 private:
  const TSQLInfo& SQLInfo() const;
  void WriteRowKey(TStatementWriter& out, const TFieldDescArray& keys, TRecordView row,
                   size_t index) const;
  TParamDesc& AddKeyParam(const std::string& name, const TCRFieldDesc& field,
                          TRecordView row) const;

  std::shared_ptr<const TSQLGeneratorService> service_;
  TCRRecordSet* data_set_ = nullptr;
};

}  // namespace tazmir
