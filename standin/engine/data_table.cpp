#include "standin/engine/data_table.h"

#include <sqlite3.h>

#include "runtime/exception.h"
#include "standin/engine/reader.h"

namespace tazmir::standin {
namespace {

struct TSchemaColumn {
  const char* name;
  TDbType type;
  TValue (*value)(const TField&);
};

using enum TDbType;

constexpr TSchemaColumn kSchemaColumns[] = {
    {"ColumnName", String, [](auto& field) -> TValue { return field.name; }},
    {"BaseColumnName", String, [](auto& field) -> TValue { return field.base_column; }},
    {"BaseTableName", String, [](auto& field) -> TValue { return field.base_table; }},
    {"BaseSchemaName", String, [](auto& field) -> TValue { return field.base_schema; }},
    {"ProviderType", Int32, [](auto& field) -> TValue { return ToUnderlying(field.type.db_type); }},
    {"NativeType", Int32, [](auto& field) -> TValue { return ToUnderlying(field.type.db_type); }},
    {"ColumnSize", Int32, [](auto& field) -> TValue { return field.type.size; }},
    {"NumericPrecision", Int16, [](auto& field) -> TValue { return field.type.precision; }},
    {"NumericScale", Int16, [](auto& field) -> TValue { return field.type.scale; }},
    {"AllowDBNull", Boolean, [](auto& field) -> TValue { return field.allows_null; }},
    {"IsKey", Boolean, [](auto& field) -> TValue { return field.is_key; }},
    {"IsAutoIncrement", Boolean, [](auto& field) -> TValue { return field.is_auto_increment; }},
    {"IsReadOnly", Boolean, [](auto& field) -> TValue { return !field.base_column; }},
    {"IsHidden", Boolean, [](auto&) -> TValue { return false; }},
};

}  // namespace

std::shared_ptr<TColumn> TColumnCollection::GetColumnByIndex(int32_t index) {
  CheckListIndex(index, fields_.size());
  return std::make_shared<TColumn>(fields_[index], index);
}

std::shared_ptr<TColumn> TColumnCollection::GetColumnByName(std::string name) {
  const int32_t index = IndexOfField(fields_, name);
  return index < 0 ? nullptr : GetColumnByIndex(index);
}

std::shared_ptr<TReader> TDataTable::CreateDataTableReader() {
  return std::make_shared<TReader>(TResult{*this});
}

std::shared_ptr<TColumnCollection> TDataTable::GetDataTableColumns() {
  return std::make_shared<TColumnCollection>(fields);
}

void TDataTable::ApplyDataTableFilter(std::string column, std::string pattern) {
  const int32_t index = RequireField(fields, column);
  std::erase_if(rows, [&](const TRow& row) {
    return sqlite3_strlike(pattern.c_str(), row[index].AsText().c_str(), '\\') != 0;
  });
}

TDataTable MakeSchemaTable(std::span<const TField> fields) {
  TDataTable table;
  for (const TSchemaColumn& column : kSchemaColumns) {
    table.fields.push_back({column.name, {column.type}});
  }
  for (const TField& field : fields) {
    TRow& row = table.rows.emplace_back();
    for (const TSchemaColumn& column : kSchemaColumns) row.push_back(column.value(field));
  }
  return table;
}

}  // namespace tazmir::standin
