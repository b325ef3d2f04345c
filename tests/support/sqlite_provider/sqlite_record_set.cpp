/*
 * Turns the result of an SQLite query into records with typed fields. CreateFieldDescs compiles
 * the SQL just to look at its columns, and DescribeColumn makes a field from each column's
 * declared type. FetchBlock then steps the command's own statement and stores each column as the
 * type of its field. RowText and ReadRows print records in the form that TSQLiteConnection::Query
 * uses, so the two can be compared.
 */
#include "support/sqlite_provider/sqlite_record_set.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir::test {
namespace {

struct TColumnType {
  std::string_view name;
  TDataType in_place;
  // Defaults to in_place, so InlineStrings makes a difference only for the entries that name a
  // third value.
  TDataType in_heap = in_place;
};

constexpr TColumnType kColumnTypes[] = {
    {"INTEGER", dtInt64},
    {"REAL", dtDouble},
    {"DATETIME", dtDateTime},
    {"VARCHAR", dtAnsiString, dtAnsiStringRef},
    {"NVARCHAR", dtWideString, dtWideStringRef},
    {"VARBINARY", dtVarBytes, dtVarBytesRef},
    {"BLOB", dtBlob},
    {"TEXT", dtMemo},
    {"NTEXT", dtWideMemo},
};

Variant ColumnValue(sqlite3_stmt* statement, int column, TDataType type) {
  // Tested before the getters below, which would turn NULL into 0 or an empty value.
  if (sqlite3_column_type(statement, column) == SQLITE_NULL) return Null;
  if (type == dtInt64) return static_cast<int64_t>(sqlite3_column_int64(statement, column));
  if (type == dtDouble) return sqlite3_column_double(statement, column);
  if (type == dtDateTime) return TDateTime{sqlite3_column_double(statement, column)};
  // The data is asked for before its length, because sqlite3_column_bytes gives the length of the
  // form that the value was last converted to.
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
  const ByteView bytes(data, sqlite3_column_bytes(statement, column));
  return IsBytesType(type) || type == dtBlob ? Variant(ToBytes(bytes)) : Variant(AsText(bytes));
}

}  // namespace

TSQLiteRecordSet::TSQLiteRecordSet() : TCRRecordSet(std::make_unique<TSQLiteCommand>()) {
  // `pk` is 0 outside the primary key and otherwise the position in it, counted from 1. A key of
  // the columns a and b comes back from Query as "a|b" and is returned as "a;b". Single quotes are
  // doubled because the table name stands in an SQL string literal.
  UpdateInfo().OnGetDBKeyList = [this](const std::string& table, const std::string&) {
    const std::string names = Connection().Query(
        Format("SELECT name FROM pragma_table_info('%s') WHERE pk > 0 ORDER BY pk",
               ReplaceAll(GetSQLInfo().UnQuote(table), "'", "''")));
    return ReplaceAll(names, "|", ";");
  };
}

void TSQLiteRecordSet::CreateFieldDescs() {
  // A statement of its own, so describing the fields does not touch the one the command executes.
  // The tables are parsed before the loop because DescribeColumn looks them up.
  const SQLiteStatement statement = Connection().Compile(GetCommand().FinalSQL());
  GetSQLInfo().ParseTablesInfo(GetCommand().FinalSQL(), TablesInfo());
  for (int i = 0; i < sqlite3_column_count(statement.get()); ++i)
    DescribeColumn(statement.get(), i);
}

void TSQLiteRecordSet::DescribeColumn(sqlite3_stmt* statement, int column) {
  const char* declared_or_null = sqlite3_column_decltype(statement, column);
  const std::string declared = declared_or_null ? declared_or_null : "VARCHAR(255)";
  // "VARCHAR(20)" splits into the name "VARCHAR" and the length 20. "INTEGER" has no bracket, so
  // the whole text is the name and the length is 0. The name must be in the table exactly: "INT"
  // raises.
  const size_t bracket = declared.find('(');
  const auto* type =
      std::ranges::find(kColumnTypes, declared.substr(0, bracket), &TColumnType::name);
  TAZMIR_CHECK(type != std::end(kColumnTypes), "Unknown column type " + declared);
  const int length = bracket == std::string::npos ? 0 : std::atoi(&declared[bracket + 1]);

  TCRFieldDesc& field =
      AsCRField(AddField(sqlite3_column_name(statement, column),
                         InlineStrings() ? type->in_place : type->in_heap, length));
  field.ActualFieldNo = column + 1;
  // Taken from in_place even for a field kept in the heap, so DBType does not depend on
  // InlineStrings.
  field.DBType = kSQLiteTypeBase + ToUnderlying(type->in_place);
  field.DBLength = length;

  // SQLite gives no table for an expression, which makes the field read-only. The source column,
  // table and auto-increment flag are filled in only when SkipTablesAnalysis() returns true.
  const char* table = sqlite3_column_table_name(statement, column);
  field.ReadOnly = !table;
  if (!table || !SkipTablesAnalysis()) return;
  field.ActualName = sqlite3_column_origin_name(statement, column);
  field.TableInfo = TablesInfo().FindByName(table);
  // The SQL may have written the table name in quotes, so the quoted form is tried second.
  if (!field.TableInfo) field.TableInfo = TablesInfo().FindByName(GetSQLInfo().Quote(table));
  int auto_increment = 0;
  sqlite3_table_column_metadata(sqlite3_db_handle(statement), nullptr, table,
                                field.ActualName.c_str(), nullptr, nullptr, nullptr, nullptr,
                                &auto_increment);
  field.IsAutoIncrement = auto_increment != 0;
}

// Returns the number of records filled. With room for 10 records and 10 rows left, the end is
// noticed only by the next call, which returns 0 and sets csFetched.
size_t TSQLiteRecordSet::FetchBlock(TBlockHeader& block, bool) {
  for (size_t row = 0; row < block.ItemCount; ++row) {
    if (!Connection().Step(Statement())) {
      GetCommand().SetCursorState(TCursorState::csFetched);
      return row;
    }
    const TRecordView record = block.Item(row).Record();
    CreateComplexFields(record, /*with_blobs=*/true);
    for (const TFieldDesc* field : FieldDescs()) {
      if (field->ActualFieldNo < 0) continue;
      const Variant value = ColumnValue(Statement(), field->ActualFieldNo - 1, field->DataType());
      // A NULL column writes no value and only sets the null flag. ActualFieldNo counts from 1,
      // SQLite's columns from 0.
      if (!value.IsNull()) PutFieldAsVariant(record.Slot(*field), value, true);
      SetNull(*field, record, value.IsNull());
    }
  }
  return block.ItemCount;
}

void TSQLiteRecordSet::InternalClose() {
  // Resetting ends a query that was read only in part, which would otherwise keep its read
  // transaction open.
  sqlite3_reset(Statement());
  GetCommand().SetCursorState(Prepared() ? TCursorState::csPrepared : TCursorState::csInactive);
  TCRRecordSet::InternalClose();
}

std::string RowText(TData& data, TRecordView record) {
  std::string text;
  for (const TFieldDesc* field : data.FieldDescs()) {
    if (field->FieldNo > 1) text += ',';
    const Variant value = data.GetMappedFieldAsVariant(*field, record);
    const auto* bytes = value.GetIf<TBytes>();
    text += value.IsNull() ? "NULL" : bytes ? std::string(AsText(*bytes)) : value.To<std::string>();
  }
  return text;
}

std::string ReadRows(TData& data) {
  const TRecordBuffer record = data.AllocRecBuf();
  std::string rows;
  // The end is known only after a read has been tried, so GetEof is asked after GetNextRecord. One
  // record buffer serves all rows.
  for (const char* separator = ""; data.GetNextRecord(record), !data.GetEof(); separator = "|") {
    rows += separator + RowText(data, record);
  }
  return rows;
}

}  // namespace tazmir::test
