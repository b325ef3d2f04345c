/*
 * Turns the schema table that ADO.NET gives for a result into one TSchemaColumn for each of its
 * rows. ReadSchemaTable looks up the place of each known column once, then reads row after row
 * with those ordinals. An ordinal of -1 marks a column that the engine's table lacks, and is
 * handled like a null.
 */
#include "engine/access/schema_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/host/errors.h"
#include "engine/types/type_codes.h"

namespace tazmir {
namespace {

// The columns of ADO.NET's schema table, in its order. The engine is asked for each of them.
constexpr std::u16string_view kSchemaTableColumns[] = {
    u"BaseServerName",   u"BaseCatalogName", u"BaseSchemaName", u"BaseTableName",
    u"BaseColumnName",   u"ColumnName",      u"ColumnOrdinal",  u"ColumnSize",
    u"NumericPrecision", u"NumericScale",    u"DataType",       u"DataTypeName",
    u"ProviderType",     u"NativeType",      u"IsLong",         u"AllowDBNull",
    u"IsAliased",        u"IsExpression",    u"IsKey",          u"IsUnique",
    u"IsAutoIncrement",  u"IsColumnSet",     u"IsHidden",       u"IsIdentity",
    u"IsReadOnly",       u"IsRowVersion"};

// The place of a name in kSchemaTableColumns. A misspelt name does not compile.
consteval size_t Column(std::u16string_view name) {
  const auto* found = std::ranges::find(kSchemaTableColumns, name);
  // A throw that is reached during compile-time evaluation is a compile error.
  if (found == std::end(kSchemaTableColumns)) throw "no column of the schema table";
  return static_cast<size_t>(found - std::begin(kSchemaTableColumns));
}

// Where a schema table has each of those columns; -1 for one that it lacks.
class TSchemaTableOrdinals {
 public:
  explicit TSchemaTableOrdinals(TAdoNetMetaDataReader& schema) {
    for (size_t i = 0; i < ordinals_.size(); ++i) {
      ordinals_[i] = schema.GetColumnIndex(kSchemaTableColumns[i]);
    }
  }

  [[nodiscard]] int32_t operator[](size_t column) const { return ordinals_[column]; }

 private:
  std::array<int32_t, std::size(kSchemaTableColumns)> ordinals_{};
};

TColumnType ReadType(TAdoNetDataReader& row, const TSchemaTableOrdinals& at) {
  const int32_t provider_type = at[Column(u"ProviderType")];
  const int32_t column_size = at[Column(u"ColumnSize")];
  const int32_t precision = at[Column(u"NumericPrecision")];
  const int32_t scale = at[Column(u"NumericScale")];
  // A missing provider type is passed on as -1, and a missing size, precision or scale counts as
  // 0. This relies on HasValue answering false for an ordinal of -1.
  const TDbType db_type =
      GetColumnDbType(row.HasValue(provider_type) ? row.GetInt32(provider_type) : -1);
  // ADO.NET declares ColumnSize as Int32 but NumericPrecision and NumericScale as Int16, hence the
  // different getters.
  const int32_t size = row.HasValue(column_size) ? row.GetInt32(column_size) : 0;
  const int digits = row.HasValue(precision) ? row.GetInt16(precision) : 0;
  return {DbTypeToTypeCode(db_type), GetColumnLength(db_type, size, digits),
          row.HasValue(scale) ? row.GetInt16(scale) : 0};
}

TSchemaColumn ReadColumn(TAdoNetDataReader& row, const TSchemaTableOrdinals& at) {
  if (!row.HasValue(at[Column(u"ColumnName")])) throw EAdoNetError(0, SAdoNetUnknownColumnName);
  const auto flag = [&](int32_t ordinal, bool otherwise = false) {
    return row.HasValue(ordinal) ? row.GetBoolean(ordinal) : otherwise;
  };
  // Kept apart because it also decides Required: with AllowDBNull false, an ordinary column is
  // Required and an auto-increment one is not. A missing AllowDBNull counts as true, so such a
  // column is not Required either.
  const bool is_auto_increment = flag(at[Column(u"IsAutoIncrement")]);
  // The base names are read without HasValue, so for a computed column the empty table name rests
  // on what GetString gives for a null.
  return {.ColumnName = row.GetString(at[Column(u"ColumnName")]),
          .BaseSchemaName = row.GetString(at[Column(u"BaseSchemaName")]),
          .BaseTableName = row.GetString(at[Column(u"BaseTableName")]),
          .BaseColumnName = row.GetString(at[Column(u"BaseColumnName")]),
          .Type = ReadType(row, at),
          .Required = !flag(at[Column(u"AllowDBNull")], true) && !is_auto_increment,
          .IsKey = flag(at[Column(u"IsKey")]),
          .IsAutoIncrement = is_auto_increment,
          .IsReadOnly = flag(at[Column(u"IsReadOnly")]),
          .IsHidden = flag(at[Column(u"IsHidden")])};
}

}  // namespace

std::vector<TSchemaColumn> ReadSchemaTable(TAdoNetDataReader& reader) {
  const auto schema = reader.GetSchemaTable();
  const TSchemaTableOrdinals ordinals(*schema);
  // The order of the rows is kept, because TAdoNetRecordSet numbers its fields by it.
  std::vector<TSchemaColumn> columns;
  while (schema->Read()) columns.push_back(ReadColumn(*schema, ordinals));
  return columns;
}

}  // namespace tazmir
