#include "standin/engine/collections.h"

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "standin/engine/statement.h"

namespace tazmir::standin {
namespace {

// What every collection's query may select from.
constexpr char kSources[] = R"(
  WITH tables(TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, "Schema", "Table", kind) AS (
    SELECT 'standin', 'main', name, 'main', name, upper(type) FROM sqlite_schema
    WHERE type IN ('table', 'view') AND name NOT GLOB 'sqlite_*'),
  key_columns(owner, key_name, key_type, key_column, position) AS (
    SELECT TABLE_NAME, 'PK_' || TABLE_NAME, 'PRIMARY KEY', c.name, c.pk
    FROM tables, pragma_table_info(TABLE_NAME) c WHERE c.pk > 0
    UNION ALL
    SELECT TABLE_NAME,
           iif(i.origin = 'c', i.name, 'UQ_' || TABLE_NAME || '_' ||
               (SELECT group_concat(name, '_') FROM pragma_index_info(i.name))),
           'UNIQUE', c.name, c.seqno + 1
    FROM tables, pragma_index_list(TABLE_NAME) i, pragma_index_info(i.name) c
    WHERE i."unique" AND i.origin <> 'pk'
    UNION ALL
    SELECT TABLE_NAME,
           'FK_' || TABLE_NAME || '_' ||
           (SELECT group_concat(g."from", '_') FROM pragma_foreign_key_list(TABLE_NAME) g
            WHERE g.id = f.id),
           'FOREIGN KEY', f."from", f.seq + 1
    FROM tables, pragma_foreign_key_list(TABLE_NAME) f))";

constexpr char kTables[] = R"(
  SELECT TABLE_CATALOG AS CATALOG_NAME, TABLE_SCHEMA AS SCHEMA_NAME, TABLE_NAME, kind AS TABLE_TYPE,
         "Schema", "Table", "Table" AS Name
  FROM tables ORDER BY TABLE_NAME)";

constexpr char kColumns[] = R"(
  SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, c.name AS COLUMN_NAME, c.type AS DATA_TYPE,
         c.dflt_value AS COLUMN_DEFAULT, iif(c."notnull", 'NO', 'YES') AS IS_NULLABLE,
         c.cid + 1 AS ORDINAL_POSITION, tables."Schema", "Table", c.name AS Name
  FROM tables, pragma_table_info(TABLE_NAME) c ORDER BY TABLE_NAME, c.cid)";

// In these two, :key_type is the kind of key.
constexpr char kKeys[] = R"(
  SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, key_name AS CONSTRAINT_NAME,
         key_type AS CONSTRAINT_TYPE, "Schema", "Table", key_name AS Name
  FROM tables JOIN key_columns ON owner = "Table"
  WHERE key_type = :key_type AND position = 1 ORDER BY TABLE_NAME, key_name)";

constexpr char kKeyColumns[] = R"(
  SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_CATALOG AS CONSTRAINT_CATALOG,
         TABLE_SCHEMA AS CONSTRAINT_SCHEMA, key_name AS CONSTRAINT_NAME, key_column AS COLUMN_NAME,
         position AS ORDINAL_POSITION, "Schema", "Table", key_column AS Name
  FROM tables JOIN key_columns ON owner = "Table"
  WHERE key_type = :key_type ORDER BY TABLE_NAME, key_name, position)";

constexpr char kNoProcedures[] = R"(SELECT '' AS "Schema", '' AS Procedure, '' AS Name WHERE 0)";

struct TCollection {
  std::string_view name;
  const char* query;
  std::array<std::string_view, 2> restricted;  // The columns that the restrictions apply to.
  std::string_view key_type;
};

constexpr TCollection kCollections[] = {
    {"Tables", kTables, {"TABLE_NAME"}},
    {"Columns", kColumns, {"TABLE_NAME", "COLUMN_NAME"}},
    {"PrimaryKeys", kKeys, {"TABLE_NAME", "CONSTRAINT_NAME"}, "PRIMARY KEY"},
    {"UniqueKeys", kKeys, {"TABLE_NAME", "CONSTRAINT_NAME"}, "UNIQUE"},
    {"ForeignKeys", kKeys, {"TABLE_NAME", "CONSTRAINT_NAME"}, "FOREIGN KEY"},
    {"PrimaryKeyColumns", kKeyColumns, {"TABLE_NAME", "CONSTRAINT_NAME"}, "PRIMARY KEY"},
    {"UniqueKeyColumns", kKeyColumns, {"TABLE_NAME", "CONSTRAINT_NAME"}, "UNIQUE"},
    {"ForeignKeyColumns", kKeyColumns, {"TABLE_NAME", "CONSTRAINT_NAME"}, "FOREIGN KEY"},
    {"Procedures", kNoProcedures, {"Name"}},
    {"ProcedureParameters", kNoProcedures, {"Procedure", "Name"}},
};

size_t RestrictionCount(const TCollection& collection) {
  return collection.restricted[1].empty() ? 1 : 2;
}

TDataTable Query(std::shared_ptr<TDatabase> database, const TCollection& collection) {
  TStatement statement(std::move(database), std::string(kSources) + collection.query);
  if (!collection.key_type.empty()) statement.Bind(0, std::string(collection.key_type));
  TDataTable table;
  for (TRow row; statement.Step(row);) table.rows.push_back(row);
  for (const TField& field : statement.Describe({})) {
    const bool is_number = field.name == "ORDINAL_POSITION";
    table.fields.push_back({field.name, {is_number ? TDbType::Int32 : TDbType::String}});
  }
  return table;
}

// Adds what the declared type in DATA_TYPE says.
void AddSizes(TDataTable& columns) {
  const int32_t declared = RequireField(columns.fields, "DATA_TYPE");
  for (const char* name : {"CHARACTER_MAXIMUM_LENGTH", "CHARACTER_OCTET_LENGTH",
                           "NUMERIC_PRECISION", "NUMERIC_SCALE"}) {
    columns.fields.push_back({name, {TDbType::Int32}});
  }
  for (TRow& row : columns.rows) {
    const TFieldType type = ParseFieldType(row[declared].AsText()).value_or(TFieldType());
    const bool is_wide =
        type.db_type == TDbType::String || type.db_type == TDbType::StringFixedLength;
    if (type.size > 0) {
      row.emplace_back(type.size);
      row.emplace_back(int64_t{type.size} * (is_wide ? 2 : 1));
    } else {
      row.resize(row.size() + 2);
    }
    row.emplace_back(type.precision);
    row.emplace_back(type.scale);
  }
}

}  // namespace

TDataTable ListCollections() {
  TDataTable table;
  table.fields = {{"CollectionName"}, {"NumberOfRestrictions", {TDbType::Int32}}};
  for (const TCollection& collection : kCollections) {
    table.rows.push_back({std::string(collection.name), RestrictionCount(collection)});
  }
  return table;
}

TDataTable ReadCollection(std::shared_ptr<TDatabase> database, std::string_view name,
                          std::span<const std::string> restrictions) {
  if (name.empty()) return ListCollections();
  const auto* collection = std::ranges::find_if(
      kCollections, [&](const TCollection& each) { return SameText(each.name, name); });
  if (collection == std::end(kCollections)) {
    throw Exception(Format("There is no collection \"%s\"", name));
  }

  TDataTable table = Query(std::move(database), *collection);
  if (collection->query == kColumns) AddSizes(table);
  for (size_t i = 0; i < restrictions.size(); ++i) {
    if (restrictions[i].empty()) continue;
    if (i >= RestrictionCount(*collection)) throw Exception("There are too many restrictions");
    const int32_t column = RequireField(table.fields, collection->restricted[i]);
    std::erase_if(table.rows,
                  [&](const TRow& row) { return row[column].AsText() != restrictions[i]; });
  }
  return table;
}

}  // namespace tazmir::standin
