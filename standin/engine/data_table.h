#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/abi/interfaces.h"
#include "standin/engine/field.h"

namespace tazmir::standin {

class TReader;

class TColumn {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetColumn;

  TColumn(TField field, int32_t ordinal) : field_(std::move(field)), ordinal_(ordinal) {}

  std::string GetColumnName() { return field_.name; }
  std::string GetColumnCaption() { return field_.name; }
  int32_t GetColumnOrdinal() { return ordinal_; }
  TDbType GetColumnDataType() { return field_.type.db_type; }
  int32_t GetColumnMaxLength() { return field_.type.size > 0 ? field_.type.size : -1; }
  bool GetColumnAllowDBNull() { return field_.allows_null; }
  bool GetColumnAutoIncrement() { return field_.is_auto_increment; }
  bool GetColumnUnique() { return field_.is_key; }

  // No data table of the stand-in departs from ADO.NET's defaults in these.
  int64_t GetColumnAutoIncrementSeed() { return 0; }
  int64_t GetColumnAutoIncrementStep() { return 1; }
  TAdoNetDateTimeMode GetColumnDateTimeMode() { return TAdoNetDateTimeMode::UnspecifiedLocal; }
  std::string GetColumnDefaultValue() { return {}; }
  std::string GetColumnExpression() { return {}; }
  std::string GetColumnPrefix() { return {}; }
  bool GetColumnReadOnly() { return false; }

 private:
  TField field_;
  int32_t ordinal_;
};

class TColumnCollection {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetColumnCollection;

  explicit TColumnCollection(std::vector<TField> fields) : fields_(std::move(fields)) {}

  int32_t GetColumnsCount() { return static_cast<int32_t>(fields_.size()); }
  std::shared_ptr<TColumn> GetColumnByIndex(int32_t index);
  std::shared_ptr<TColumn> GetColumnByName(std::string name);  // Null for an unknown name.
  bool ContainsColumnName(std::string name) { return IndexOfField(fields_, name) >= 0; }
  int32_t IndexOfColumnName(std::string name) { return IndexOfField(fields_, name); }

 private:
  std::vector<TField> fields_;
};

// Rows in memory. Its readers and column collections have copies of their own.
struct TDataTable {
  static constexpr auto kInterface = TEngineInterface::IAdoNetDataTable;

  std::shared_ptr<TReader> CreateDataTableReader();
  std::shared_ptr<TColumnCollection> GetDataTableColumns();
  // Keeps the rows whose column is LIKE the pattern, with a backslash as the escape.
  void ApplyDataTableFilter(std::string column, std::string pattern);

  std::vector<TField> fields;
  std::vector<TRow> rows;
};

// The table with one row for each of the fields.
[[nodiscard]] TDataTable MakeSchemaTable(std::span<const TField> fields);

}  // namespace tazmir::standin
