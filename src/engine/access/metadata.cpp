/*
 * Turns an engine's schema collections into metadata results with a fixed layout. Constant tables
 * describe each result: a field, the collection's column that feeds it, and a function that
 * converts the value. A request first calls BeginResult to lay out the fields, then
 * AppendCollection once for each collection it draws on, and ends with EndResult. Both steps must
 * get the same table, because values are matched to fields by position alone. TCollectionRow
 * stands between the reader and the converters and looks up columns by name.
 */
#include "engine/access/metadata.h"

#include <algorithm>
#include <map>

#include "engine/access/connection.h"
#include "engine/access/data_reader.h"
#include "runtime/text.h"

namespace tazmir {

// The current row of a collection, by the names of its columns.
class TCollectionRow {
 public:
  explicit TCollectionRow(TAdoNetMetaDataReader& reader) : reader_(reader) {}

  [[nodiscard]] bool HasColumn(std::string_view name) { return Ordinal(name) >= 0; }
  [[nodiscard]] bool HasValue(std::string_view name) { return reader_.HasValue(Ordinal(name)); }

  // Empty and 0 stand in for a value that is missing.
  [[nodiscard]] std::string Text(std::string_view name) { return reader_.GetString(Ordinal(name)); }
  // The null test comes first, so GetInt32 is not asked for a column that is missing or null.
  [[nodiscard]] int32_t Integer(std::string_view name) {
    return HasValue(name) ? reader_.GetInt32(Ordinal(name)) : 0;
  }

 private:
  int32_t Ordinal(std::string_view name) {
    // Each name is looked up once per reader, and a missing column is remembered as -1 too. The
    // map keeps views, not copies, so a name must outlive the row; the callers here pass names
    // that come from literals.
    const auto [entry, is_new] = ordinals_.try_emplace(name);
    if (is_new) entry->second = reader_.GetColumnIndex(name);
    return entry->second;
  }

  TAdoNetMetaDataReader& reader_;
  std::map<std::string_view, int32_t> ordinals_;
};

// A column of an answer, and where the collection has its value.
struct TAdoNetMetaDataColumn {
  TMetaDataColumn field;
  std::string_view source;
  Variant (*read)(TCollectionRow&, std::string_view source) = nullptr;  // Null leaves it null.
};

namespace {

// A missing column gives null, but a null in a column that exists gives an empty text.
// ReadTextOrNull gives null for both.
Variant ReadText(TCollectionRow& row, std::string_view source) {
  return row.HasColumn(source) ? Variant(row.Text(source)) : Null;
}

Variant ReadTextOrNull(TCollectionRow& row, std::string_view source) {
  return row.HasValue(source) ? Variant(row.Text(source)) : Null;
}

Variant ReadInteger(TCollectionRow& row, std::string_view source) {
  return row.HasValue(source) ? Variant(row.Integer(source)) : Null;
}

// Case does not matter here. Any other type, or none, gives 0.
Variant ReadTableType(TCollectionRow& row, std::string_view source) {
  const std::string type = row.Text(source);
  if (SameText(type, "TABLE")) return 1;
  return SameText(type, "VIEW") ? 2 : 0;
}

// A positive character count wins; otherwise the octet count is used, with a negative one raised
// to 0. So 50 characters give 50, while no characters and -1 octets give 0. Without the octet
// column the answer is null.
Variant ReadDataLength(TCollectionRow& row, std::string_view source) {
  constexpr std::string_view kOctets = "CHARACTER_OCTET_LENGTH";
  if (!row.HasColumn(source)) return Null;
  if (const int32_t characters = row.Integer(source); characters > 0) return characters;
  return row.HasColumn(kOctets) ? Variant(std::max(row.Integer(kOctets), 0)) : Null;
}

// An answer other than YES or NO, a missing one included, is unknown and so stays null rather than
// 0.
Variant ReadNullable(TCollectionRow& row, std::string_view source) {
  const std::string answer = row.Text(source);
  if (SameText(answer, "YES")) return 1;
  return SameText(answer, "NO") ? Variant(0) : Null;
}

// The comparison is exact, case included. A collection without the column gives null, not 0.
Variant ReadUnique(TCollectionRow& row, std::string_view source) {
  if (!row.HasColumn(source)) return Null;
  const std::string type = row.Text(source);
  return type == "PRIMARY KEY" || type == "UNIQUE" ? 1 : 0;
}

using Column = TAdoNetMetaDataColumn;

constexpr size_t kNameLength = 128;

constexpr Column Text(std::string_view name, std::string_view source) {
  return {{name, dtAnsiString, kNameLength}, source, ReadText};
}
constexpr Column Text(std::string_view name) { return Text(name, name); }
// With no source and no read function the field is laid out but never set, which keeps the fields
// after it in their places.
constexpr Column NullText(std::string_view name, size_t length = kNameLength) {
  return {{name, dtAnsiString, length}};
}
constexpr Column Number(std::string_view name, std::string_view source,
                        decltype(Column::read) read = ReadInteger) {
  return {{name, dtInt32}, source, read};
}

// The order of the entries is the order of the result's fields, here and in the tables below.
// Moving one renumbers the fields after it.
constexpr Column kTables[] = {
    Text("TABLE_CATALOG", "CATALOG_NAME"),
    Text("TABLE_SCHEMA", "SCHEMA_NAME"),
    Text("TABLE_NAME"),
    Number("TABLE_TYPE", "TABLE_TYPE", ReadTableType),
};

constexpr Column kColumns[] = {
    Text("TABLE_CATALOG"),
    Text("TABLE_SCHEMA"),
    Text("TABLE_NAME"),
    Text("COLUMN_NAME"),
    Number("POSITION", "ORDINAL_POSITION"),
    Text("DATA_TYPE"),
    Number("DATA_LENGTH", "CHARACTER_MAXIMUM_LENGTH", ReadDataLength),
    Number("DATA_PRECISION", "NUMERIC_PRECISION"),
    Number("DATA_SCALE", "NUMERIC_SCALE"),
    Number("NULLABLE", "IS_NULLABLE", ReadNullable),
    {{"DEFAULT_VALUE", dtMemo}, "COLUMN_DEFAULT", ReadTextOrNull},
};

constexpr Column kIndexes[] = {
    Text("TABLE_CATALOG"),
    Text("TABLE_SCHEMA"),
    Text("TABLE_NAME"),
    NullText("INDEX_CATALOG"),
    NullText("INDEX_SCHEMA"),
    Text("INDEX_NAME", "CONSTRAINT_NAME"),
    Number("UNIQUE", "CONSTRAINT_TYPE", ReadUnique),
};

constexpr Column kIndexColumns[] = {
    Text("TABLE_CATALOG"),
    Text("TABLE_SCHEMA"),
    Text("TABLE_NAME"),
    Text("INDEX_CATALOG", "CONSTRAINT_CATALOG"),
    Text("INDEX_SCHEMA", "CONSTRAINT_SCHEMA"),
    Text("INDEX_NAME", "CONSTRAINT_NAME"),
    Text("COLUMN_NAME"),
    Number("COLUMN_POSITION", "ORDINAL_POSITION"),
    NullText("SORT_ORDER", 4),
};

constexpr Column kConstraints[] = {
    Text("TABLE_CATALOG"),
    Text("TABLE_SCHEMA"),
    Text("TABLE_NAME"),
    Text("CONSTRAINT_NAME"),
    {{"CONSTRAINT_TYPE", dtAnsiString, 11}, "CONSTRAINT_TYPE", ReadText},
    NullText("INDEX_CATALOG"),
    NullText("INDEX_SCHEMA"),
    NullText("INDEX_NAME"),
};

constexpr Column kConstraintColumns[] = {
    Text("TABLE_CATALOG"),   Text("TABLE_SCHEMA"), Text("TABLE_NAME"),
    Text("CONSTRAINT_NAME"), Text("COLUMN_NAME"),  Number("COLUMN_POSITION", "ORDINAL_POSITION"),
};

// A restriction that is absent and one that is blank both come out as an empty text.
std::string ValueOf(const TRestrictions& restrictions, std::string_view name) {
  return std::string(Trim(restrictions.TryGetValue(name).value_or("")));
}

// The engine gets restrictions by position, the table first and then the name. A search by table
// alone, say ORDERS, passes ORDERS and an empty text, so the second place is still filled.
std::vector<std::string> TableAnd(std::string_view name, const TRestrictions& restrictions) {
  return {ValueOf(restrictions, "TABLE_NAME"), ValueOf(restrictions, name)};
}

// The collections of the kinds of key that CONSTRAINT_TYPE asks for.
std::vector<std::string> KeyCollections(const TRestrictions& restrictions, const char* suffix) {
  // The two arrays run in parallel, and a flag in `wanted` picks the stem at the same index. With
  // index 0 set, the suffix "s" gives PrimaryKeys and "Columns" gives PrimaryKeyColumns. A new
  // kind of key needs an entry in both arrays, at the same place.
  constexpr std::string_view kTypes[] = {"PRIMARY KEY", "UNIQUE", "FOREIGN KEY"};
  constexpr std::string_view kStems[] = {"PrimaryKey", "UniqueKey", "ForeignKey"};
  const auto wanted = ParseRestrictionList(ValueOf(restrictions, "CONSTRAINT_TYPE"), kTypes);

  std::vector<std::string> collections;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i]) collections.push_back(std::string(kStems[i]) + suffix);
  }
  return collections;
}

}  // namespace

std::vector<std::string> TAdoNetMetaData::GetMetaDataKindsList() const {
  return {"Columns", "ConstraintColumns", "Constraints", "MetaDataKinds", "Restrictions", "Tables"};
}

// The kind is compared with lower-case names, so it has to arrive in lower case. A kind not named
// here has no restrictions.
std::vector<std::string> TAdoNetMetaData::GetRestrictionsList(std::string_view kind) const {
  if (kind == "restrictions") return {"METADATA_NAME"};
  if (kind == "tables") return {"TABLE_NAME"};
  if (kind == "columns") return {"TABLE_NAME", "COLUMN_NAME"};
  if (kind == "constraints" || kind == "constraintcolumns") {
    return {"TABLE_NAME", "CONSTRAINT_NAME", "CONSTRAINT_TYPE"};
  }
  return {};
}

TData& TAdoNetMetaData::GetTables(const TRestrictions& restrictions) {
  BeginResult(kTables);
  AppendCollection("Tables", {ValueOf(restrictions, "TABLE_NAME")}, kTables);
  return EndResult();
}

TData& TAdoNetMetaData::GetColumns(const TRestrictions& restrictions) {
  BeginResult(kColumns);
  AppendCollection("Columns", TableAnd("COLUMN_NAME", restrictions), kColumns);
  return EndResult();
}

TData& TAdoNetMetaData::GetIndexes(const TRestrictions& restrictions) {
  BeginResult(kIndexes);
  // Both collections go into one result, primary keys first, and the index name is matched against
  // the names of their constraints.
  for (const std::string_view collection : {"PrimaryKeys", "UniqueKeys"}) {
    AppendCollection(collection, TableAnd("INDEX_NAME", restrictions), kIndexes);
  }
  return EndResult();
}

// It serves to find a table's key, so it knows only unique indexes, and prefers the primary one.
TData& TAdoNetMetaData::GetIndexColumns(const TRestrictions& restrictions) {
  BeginResult(kIndexColumns);
  const std::vector table{ValueOf(restrictions, "TABLE_NAME")};
  // Unique keys are read just when the primary key gave no rows: a table with a primary key on ID
  // and a unique key on CODE answers with ID alone. Without UNIQUE set to 1 neither collection is
  // read and the result is empty.
  if (ValueOf(restrictions, "UNIQUE") == "1" &&
      !AppendCollection("PrimaryKeyColumns", table, kIndexColumns)) {
    AppendCollection("UniqueKeyColumns", table, kIndexColumns);
  }
  return EndResult();
}

TData& TAdoNetMetaData::GetConstraints(const TRestrictions& restrictions) {
  BeginResult(kConstraints);
  // If CONSTRAINT_TYPE picks no kind of key, the loop does not run and the result has its fields
  // but no rows.
  for (const std::string& collection : KeyCollections(restrictions, "s")) {
    AppendCollection(collection, TableAnd("CONSTRAINT_NAME", restrictions), kConstraints);
  }
  return EndResult();
}

TData& TAdoNetMetaData::GetConstraintColumns(const TRestrictions& restrictions) {
  BeginResult(kConstraintColumns);
  for (const std::string& collection : KeyCollections(restrictions, "Columns")) {
    AppendCollection(collection, TableAnd("CONSTRAINT_NAME", restrictions), kConstraintColumns);
  }
  return EndResult();
}

void TAdoNetMetaData::BeginResult(TColumns columns) {
  std::vector<TMetaDataColumn> layout;
  for (const Column& column : columns) layout.push_back(column.field);
  // The base class must be named, since this method hides the one it inherits.
  TCRMetaData::BeginResult(layout);
}

bool TAdoNetMetaData::AppendCollection(std::string_view collection,
                                       const std::vector<std::string>& restrictions,
                                       TColumns columns) {
  const auto& command = CheckedCast<TAdoNetCommand>(RecordSet().GetCommand());
  // An empty pointer means that there is no such collection to read. It counts as no rows, which
  // lets GetIndexColumns go on to the unique keys.
  const auto reader = command.GetAdoNetConnection().GetSchemaReader(collection, restrictions);
  if (!reader) return false;

  // Made anew for each reader, because the remembered column positions hold for that collection
  // alone.
  TCollectionRow row(*reader);
  TDataHelper& result = MemDataHelper();
  bool has_rows = false;
  // has_rows is set after a row has been appended, so it stays false when the first Read finds
  // nothing.
  for (; reader->Read(); has_rows = true) {
    result.InitRecord();
    // Fields count from 1. The number goes up for a column without a read function too, or later
    // values would land in the wrong field.
    for (int field_no = 1; const Column& column : columns) {
      if (column.read) result.SetFieldValue(field_no, column.read(row, column.source));
      ++field_no;
    }
    result.AppendRecord();
  }
  return has_rows;
}

}  // namespace tazmir
