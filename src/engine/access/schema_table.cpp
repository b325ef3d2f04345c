#include "engine/access/schema_table.h"

#include "engine/host/errors.h"
#include "engine/types/type_codes.h"

namespace tazmir {
namespace {

// Where a schema table has the columns that are read of it; -1 for one that it lacks.
struct TSchemaTableOrdinals {
  TAdoNetMetaDataReader& schema;
  int32_t BaseSchemaName = schema.GetColumnIndex("BaseSchemaName");
  int32_t BaseTableName = schema.GetColumnIndex("BaseTableName");
  int32_t BaseColumnName = schema.GetColumnIndex("BaseColumnName");
  int32_t ColumnName = schema.GetColumnIndex("ColumnName");
  int32_t ColumnSize = schema.GetColumnIndex("ColumnSize");
  int32_t NumericPrecision = schema.GetColumnIndex("NumericPrecision");
  int32_t NumericScale = schema.GetColumnIndex("NumericScale");
  int32_t ProviderType = schema.GetColumnIndex("ProviderType");
  int32_t AllowDBNull = schema.GetColumnIndex("AllowDBNull");
  int32_t IsKey = schema.GetColumnIndex("IsKey");
  int32_t IsAutoIncrement = schema.GetColumnIndex("IsAutoIncrement");
  int32_t IsHidden = schema.GetColumnIndex("IsHidden");
  int32_t IsReadOnly = schema.GetColumnIndex("IsReadOnly");
};

TColumnType ReadType(TAdoNetDataReader& row, const TSchemaTableOrdinals& at) {
  const TDbType db_type =
      GetColumnDbType(row.HasValue(at.ProviderType) ? row.GetInt32(at.ProviderType) : -1);
  const int32_t size = row.HasValue(at.ColumnSize) ? row.GetInt32(at.ColumnSize) : 0;
  const int precision = row.HasValue(at.NumericPrecision) ? row.GetInt16(at.NumericPrecision) : 0;
  const int scale = row.HasValue(at.NumericScale) ? row.GetInt16(at.NumericScale) : 0;
  return {DbTypeToTypeCode(db_type), GetColumnLength(db_type, size, precision), scale};
}

TSchemaColumn ReadColumn(TAdoNetDataReader& row, const TSchemaTableOrdinals& at) {
  if (!row.HasValue(at.ColumnName)) throw EAdoNetError(0, SAdoNetUnknownColumnName);
  const auto flag = [&](int32_t ordinal, bool otherwise = false) {
    return row.HasValue(ordinal) ? row.GetBoolean(ordinal) : otherwise;
  };
  const bool is_auto_increment = flag(at.IsAutoIncrement);
  return {.ColumnName = row.GetString(at.ColumnName),
          .BaseSchemaName = row.GetString(at.BaseSchemaName),
          .BaseTableName = row.GetString(at.BaseTableName),
          .BaseColumnName = row.GetString(at.BaseColumnName),
          .Type = ReadType(row, at),
          .Required = !flag(at.AllowDBNull, true) && !is_auto_increment,
          .IsKey = flag(at.IsKey),
          .IsAutoIncrement = is_auto_increment,
          .IsReadOnly = flag(at.IsReadOnly),
          .IsHidden = flag(at.IsHidden)};
}

}  // namespace

std::vector<TSchemaColumn> ReadSchemaTable(TAdoNetDataReader& reader) {
  const auto schema = reader.GetSchemaTable();
  const TSchemaTableOrdinals ordinals{*schema};
  std::vector<TSchemaColumn> columns;
  while (schema->Read()) columns.push_back(ReadColumn(*schema, ordinals));
  return columns;
}

}  // namespace tazmir
