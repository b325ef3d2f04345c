/*
 * Opens queries and checks what comes back: field descriptions, values, the number of rows fetched
 * and the handles still held. Rows arrive in blocks of 25, the first one during Open, so a value
 * that cannot be converted already fails there. Reaching the end or closing releases the reader,
 * while a prepared command outlives both. Parameters go in through command_ and fields come out
 * through rows_, which lets one test follow a value all the way through the file.
 */
#include "engine/host/errors.h"
#include "engine/provider_fixture.h"
#include "engine/types/type_codes.h"
#include "runtime/format.h"
#include "runtime/utf.h"
#include "support/files.h"

namespace tazmir::test {
namespace {

// Sixty rows make two full blocks and a last one of ten, so tests can stop or fail inside a block
// that is not the first.
constexpr char kSixtyRows[] = R"(
  CREATE TABLE t(id INT PRIMARY KEY, name String(100), note TEXT);
  WITH n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < 60)
  INSERT INTO t SELECT i, 'name ' || i, 'note ' || i FROM n)";

class RecordSet : public ProviderTest {
 protected:
  // Unlike the record set's own variant, this one keeps a zone.
  Variant ValueOf(const TFieldDesc& field, TRecordView record) {
    // A null field is left to the record set's variant, since there is no stored value to read.
    const bool has_zone = field.DataType() == dtSQLTimeStampOffset && !record.IsNull(field);
    return has_zone ? record.Value(field).As<TSQLTimeStampOffset>()
                    : rows_.GetRecordFieldAsVariant(field, record);
  }

  // Returns the first column of the first row. The buffer is allocated after Open, when the fields
  // that decide its layout are known.
  Variant FirstValue(std::string_view sql) {
    const TRecordBuffer record = Open(sql).AllocRecBuf();
    rows_.GetNextRecord(record);
    return ValueOf(Field(), record);
  }

  const TCRFieldDesc& Field(size_t index = 0) { return AsCRField(rows_.FieldDescs().Items(index)); }
};

// One value as seen from both ends.
struct TSample {
  Variant value;       // What is bound, and what the field must give back.
  std::string stored;  // What the file must hold, as Python shows it. Empty for a long value.
};

struct TColumn {
  std::string_view declared;
  TDataType type;  // Of the parameter and of the field.
  std::vector<TSample> samples;
};

// Samples sit at the limits of their types: smallest and largest integers, first and last dates,
// and texts that fill their columns. Sizes count characters, not bytes, so "€€€" fits
// AnsiString(3) with nine bytes. UInt64 stops at INT64_MAX, the largest integer SQLite stores.
std::vector<TColumn> EveryType() {
  // The four characters take 1, 2, 3 and 4 bytes in UTF-8, so 10,240 repeats make 102,400 bytes.
  // The test below expects that number for samples without a stored text.
  const std::string long_text = Repeat("aé€😀", 10'240);
  const std::string guid = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
  const auto day = [](TDateFields date, TTimeFields time = {}) {
    return EncodeDateTime(date, time);
  };
  return {
      {"AnsiString(3)", dtAnsiString, {{"", "''"}, {"€€€", "'€€€'"}}},
      {"String(4)", dtWideString, {{u"", "''"}, {u"é😀z", "'é😀z'"}}},
      {"AnsiStringFixedLength(2)", dtAnsiString, {{"éé", "'éé'"}}},
      {"StringFixedLength(2)", dtWideString, {{u"語 ", "'語 '"}}},
      {"AnsiString", dtMemo, {{"", "''"}, {long_text}}},
      {"String", dtWideMemo, {{u"é", "'é'"}, {ToUtf16(long_text)}}},
      {"Xml", dtMemo, {{"<é/>", "'<é/>'"}}},
      {"Guid", dtGuid, {{guid, "'" + guid + "'"}}},
      {"Binary(2)", dtVarBytes, {{TBytes{}, "b''"}, {TBytes{0, 255}, R"(b'\x00\xff')"}}},
      {"Binary", dtBlob, {{TBytes{0}, R"(b'\x00')"}, {ToBytes(long_text)}}},
      {"Boolean", dtBoolean, {{false, "0"}, {true, "1"}}},
      {"SByte", dtInt8, {{-128, "-128"}, {127, "127"}}},
      {"Byte", dtUInt8, {{0, "0"}, {255, "255"}}},
      {"Int16", dtInt16, {{-32768, "-32768"}, {32767, "32767"}}},
      {"UInt16", dtUInt16, {{65535, "65535"}}},
      {"Int32", dtInt32, {{INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}}},
      {"UInt32", dtUInt32, {{UINT32_MAX, "4294967295"}}},
      {"Int64", dtInt64, {{INT64_MIN, "-9223372036854775808"}, {INT64_MAX, "9223372036854775807"}}},
      {"UInt64", dtUInt64, {{uint64_t{INT64_MAX}, "9223372036854775807"}}},
      {"Single", dtSingle, {{-0.375f, "-0.375"}}},
      {"Double", dtDouble, {{1.7976931348623157e308, "1.7976931348623157e+308"}, {0.1, "0.1"}}},
      {"Currency", dtCurrency, {{-12.3456, "-12.3456"}}},
      {"Decimal(18, 2)", dtDouble, {{12.34, "12.34"}}},
      {"Date", dtDate, {{day({1, 1, 1}), "'0001-01-01 00:00:00'"}}},
      {"Time", dtTime, {{TDateTime{0.75}, "'1899-12-30 18:00:00'"}}},
      {"DateTime",
       dtDateTime,
       {{day({1899, 12, 29}, {6}), "'1899-12-29 06:00:00'"},
        {day({9999, 12, 31}, {23, 59, 59, 999}), "'9999-12-31 23:59:59.999000'"}}},
      {"DateTime2",
       dtSQLTimeStamp,
       {{TSQLTimeStamp{1, 1, 1, 0, 0, 0, 1}, "'0001-01-01 00:00:00.000001'"},
        {TSQLTimeStamp{2024, 1, 2, 3, 4, 5, 123'456}, "'2024-01-02 03:04:05.123456'"},
        {TSQLTimeStamp{9999, 12, 31, 23, 59, 59, 999'999}, "'9999-12-31 23:59:59.999999'"}}},
      {"DateTimeOffset",
       dtSQLTimeStampOffset,
       {{TSQLTimeStampOffset{{1899, 1, 2, 3, 4, 5, 6}, -3, 30},
         "'1899-01-02 03:04:05.000006-03:30'"},
        {TSQLTimeStampOffset{{2024, 1, 2}, 5, 45}, "'2024-01-02 00:00:00+05:45'"}}},
  };
}

// Blob types take their value as an object, so it is wrapped in a TBlob first, a wide one for
// dtWideMemo. Null needs no object and is bound directly, like the values of other types.
void BindSample(TParamDesc& param, TDataType type, const Variant& value) {
  if (!IsBlobDataType(type) || value.IsNull()) return Bind(param, type, value);
  const auto blob = MakeRef<TBlob>(type == dtWideMemo);
  const auto* bytes = value.GetIf<TBytes>();
  bytes ? blob->SetAsBytes(*bytes) : blob->SetAsString(value.To<std::string>());
  Bind(param, type, blob);
}

// Numbers may come back in a wider kind, and texts in the other encoding.
bool SameValue(const Variant& a, const Variant& b) {
  // The expected value comes first, and its kind decides how to compare. An integer read back as a
  // double is a mismatch even when the numbers agree.
  if (a.IsInteger()) return b.IsInteger() && a.To<int64_t>() == b.To<int64_t>();
  // Widening a float to double is exact, so no tolerance is needed.
  if (a.Is<float>()) return a.To<double>() == b.To<double>();
  if (a.IsText()) return b.IsText() && a.To<std::string>() == b.To<std::string>();
  return a == b;
}

TEST_F(RecordSet, EveryTypeGoesInAsAParameterAndComesBackAsAField) {
  constexpr size_t kRows = 4;  // A column's rows beyond its samples are null.
  const std::vector<TColumn> columns = EveryType();
  // Pads short columns with nulls, which Python shows as None.
  const auto sample = [](const TColumn& column, size_t row) {
    return row < column.samples.size() ? column.samples[row] : TSample{Null, "None"};
  };

  std::string table, markers, shown;
  for (size_t i = 0; i < columns.size(); ++i) {
    const char* comma = i > 0 ? ", " : "";
    table += Format("%sc%d %s", comma, i, columns[i].declared);
    markers += Format("%s?", comma);
    // Long values are shown as their length in bytes. The cast is needed because length() of a
    // text counts characters.
    shown += Format("%siif(length(c%d) > 100, length(CAST(c%d AS BLOB)), c%d)", comma, i, i, i);
  }
  Start("CREATE TABLE t(" + table + ")");

  command_.SetSQL("INSERT INTO t VALUES (" + markers + ")");
  // Builds the whole expected list in Python's notation while the rows are being inserted, so both
  // come from the same samples.
  std::string file = "[";
  for (size_t row = 0; row < kRows; ++row) {
    for (size_t i = 0; i < columns.size(); ++i) {
      const auto [value, stored] = sample(columns[i], row);
      BindSample(command_.Params().Items(i), columns[i].type, value);
      // The first column of a row also closes the tuple of the row before it, except in the first
      // row. The last tuple is closed in the comparison.
      file += (i > 0 ? ", " : row > 0 ? "), (" : "(") + (stored.empty() ? "102400" : stored);
    }
    command_.Execute();
  }
  EXPECT_EQ(QueryFile("SELECT " + shown + " FROM t"), file + ")]");

  // One buffer serves all the rows, so values from one row must not show through in the next,
  // least of all where the later row is null.
  const TRecordBuffer record = Open("SELECT * FROM t").AllocRecBuf();
  for (size_t row = 0; row < kRows; ++row) {
    rows_.GetNextRecord(record);
    for (size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(Field(i).DataType(), columns[i].type) << columns[i].declared;
      EXPECT_TRUE(SameValue(sample(columns[i], row).value, ValueOf(Field(i), record)))
          << columns[i].declared << ", row " << row;
    }
  }
}

// SQLite does not enforce declared sizes, so the file holds more than the columns allow and the
// cut happens while reading. In column d, "ab😀" takes four UTF-16 units and the limit is three.
// Cutting there would split the emoji, so only "ab" is left.
TEST_F(RecordSet, TextIsCutOnlyBeyondTheColumnSizeAndBetweenCharacters) {
  const std::string euros = Repeat("€", 40);
  Start(
      Format("CREATE TABLE t(a String(10), b StringFixedLength(10), c String(40), d String(3), "
             "e Binary(2)); INSERT INTO t VALUES ('%s', 'abcdefghijkl', '%s€', 'ab😀', 'xyz')",
             euros, euros));
  const Texts expected{Repeat("€", 10) + ",abcdefghij," + euros + ",ab"};
  // With this off, the 40-character column is held by reference, as its field type shows below.
  rows_.SetProp(prInlineStrings, false);
  EXPECT_EQ(RowsOf(Open("SELECT a, b, c, d FROM t")), expected);
  EXPECT_EQ(Field(2).DataType(), dtWideStringRef);

  // The same columns read as UTF-8 must give the same texts. Forty euro signs are 120 bytes then,
  // so a limit counted in bytes would cut them too early.
  connection_.MapRules().AddRule({.DBType = adoString}, dtAnsiString);
  connection_.MapRules().AddRule({.DBType = adoStringFixedLength}, dtAnsiFixedChar);
  EXPECT_EQ(RowsOf(Open("SELECT a, b, c, d FROM t")), expected);
  EXPECT_EQ(Field(0).GetLength(), 10u);
  // A fixed-length column is stored like any other text and keeps only the flag.
  EXPECT_EQ(Field(1).GetDataType(), dtAnsiString);
  EXPECT_TRUE(Field(1).Fixed);
  EXPECT_EQ(Field(2).DataType(), dtAnsiStringRef);

  EXPECT_EQ(FirstValue("SELECT e FROM t"), Variant(ToBytes("xy")));
}

TEST_F(RecordSet, DecimalsAreExactWhenAskedFor) {
  Start("CREATE TABLE t(a Decimal(20, 6)); INSERT INTO t VALUES (12.345678), (1e15), ('x')");
  connection_.DecimalsAsBCD = true;
  // Four decimals are kept, so 12.345678 is rounded to 12.3457, or 123,457 ten-thousandths.
  EXPECT_EQ(FirstValue("SELECT a FROM t WHERE rowid = 1"), Variant(TCurrency{123'457}));
  // 1e15 is beyond the largest value of TCurrency, about 922 trillion.
  EXPECT_THROW(Open("SELECT a FROM t WHERE rowid = 2"), EBcdOverflowException);

  // dtFmtBCD keeps all six decimals. The number is parsed from its text, so the 'x' in the third
  // row raises a parsing error.
  rows_.GetCommand().SetProp(prDecimalsAsFmtBCD, true);
  EXPECT_EQ(RowsOf(Open("SELECT a FROM t WHERE rowid = 1")), Texts{"12.345678"});
  EXPECT_RAISES(Open("SELECT a FROM t"), Exception, "in StrToBCD");
}

TEST_F(RecordSet, FetchesBlockByBlockAndLetsGoAtTheEnd) {
  Start(kSixtyRows);
  // Only the first block has been read at this point.
  EXPECT_EQ(Open("SELECT * FROM t").GetRecordCount(), 25);
  const Texts rows = RowsOf(rows_);
  ASSERT_EQ(rows.size(), 60u);
  EXPECT_EQ(rows.back(), "60,name 60,note 60");
  // The record set is still open here. Reading the last row was enough to release the reader.
  EXPECT_EQ(SpareHandles(), 0);

  Open("SELECT * FROM t").SetToEnd();
  EXPECT_EQ(rows_.GetRecordCount(), 60);

  // Closing early, with 35 rows unread, has to release as much as reading to the end does.
  Open("SELECT * FROM t").Close();
  EXPECT_EQ(SpareHandles(), 0);

  EXPECT_EQ(RowsOf(Open("SELECT * FROM t WHERE 0")), Texts{});
  // A result without rows still describes its columns.
  EXPECT_EQ(rows_.FieldDescs().Count(), 3u);
}

TEST_F(RecordSet, PreparedQueryIsDescribedWithoutRunningAndRunsOncePerOpen) {
  Start(kSixtyRows);
  rows_.SetSQL("SELECT name FROM t WHERE id = ?");
  rows_.Prepare();
  EXPECT_EQ(Field().Name, "name");
  for (const int id : {7, 8}) {
    Bind(rows_.GetCommand().Params().Items(0), dtInt32, id);
    // This runs the query, and the Open after it takes over the result without running it again.
    rows_.ExecuteCommand();
    rows_.Open();
    EXPECT_EQ(RowsOf(rows_), Texts{Format("name %d", id)});
    rows_.Close();
  }
  // Prepare makes the first call, with another argument than the runs, to learn the fields. The
  // two rounds add one call each. A fourth would mean that Open had run the query itself.
  EXPECT_EQ(
      engine_.Calls("ExecuteCommandReader2"),
      (Texts{"ExecuteCommandReader2(6)", "ExecuteCommandReader2(4)", "ExecuteCommandReader2(4)"}));
  rows_.UnPrepare();
  EXPECT_EQ(SpareHandles(), 0);
}

TEST_F(RecordSet, FailureInsideABlockDropsItAndLeavesNoHandle) {
  Start(kSixtyRows);
  rows_.SetProp(prInlineStrings, false);
  Open("SELECT * FROM t");
  // The first block is already in, so eleven further texts succeed and the twelfth fails inside
  // the second block.
  engine_.Fail("GetFieldAsString", "lost", /*spared=*/11);
  EXPECT_RAISES(rows_.FetchAll(), EAdoNetError, "lost");
  // The rows read before the failure are dropped with their block. Counting them would leave a gap
  // in the rows.
  EXPECT_EQ(rows_.GetRecordCount(), 25);
  rows_.Close();
  EXPECT_EQ(SpareHandles(), 0);

  rows_.Prepare();
  // This time the failure falls in the first block, so Open itself raises. The prepared command
  // survives, and the next Open starts again from the first row.
  engine_.Fail("GetFieldAsInt32", "lost", /*spared=*/11);
  EXPECT_RAISES(rows_.Open(), EAdoNetError, "lost");
  EXPECT_EQ(SpareHandles(), 1);  // The prepared command.
  rows_.Open();
  EXPECT_EQ(RowsOf(rows_).size(), 60u);
}

TEST_F(RecordSet, WhatCannotBeDescribedIsRefusedAndReleased) {
  Start("CREATE TABLE t(a Object, b DbType24)");
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT a FROM t", "Unsupported data type"},
      {"SELECT b FROM t", "Column type is unknown"},
      {"DELETE FROM t", "SQL statement doesn't return rows"},
  };
  for (const auto& refused : cases) {
    EXPECT_RAISES(Open(refused.first), Exception, refused.second);
    // Asking for the fields alone must fail in the same way, straight after the failed Open.
    EXPECT_RAISES(rows_.InitFields(), Exception, refused.second);
    EXPECT_EQ(SpareHandles(), 0) << refused.first;
  }

  rows_.SetSQL("SELECT 1");
  engine_.Fail("ExecuteCommandReader2", "busy");
  EXPECT_RAISES(rows_.Prepare(), EAdoNetError, "busy");
  EXPECT_EQ(SpareHandles(), 0);
}

// Fields are matched to their tables through a join, an alias and a quoted name with a space in
// it. Tables are numbered in the order of the FROM clause, so a is 0 and "b c" is 1.
TEST_F(RecordSet, FieldsKnowTheirTablesAndKeys) {
  Start(
      "CREATE TABLE a(id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name TEXT NOT NULL);"
      "CREATE TABLE \"b c\"(x INT, y INT, z INT, PRIMARY KEY (x, y))");
  Open("SELECT x, id, name AS title, 1 AS one FROM a JOIN \"b c\" ON x = id");
  EXPECT_EQ(Field(0).TableInfo, &rows_.TablesInfo().Items(1));
  EXPECT_EQ(Field(1).TableInfo, &rows_.TablesInfo().Items(0));
  // A constant comes from no table.
  EXPECT_EQ(Field(3).TableInfo, nullptr);
  // The column is declared NOT NULL, but the database fills it in, so users need not give a value.
  EXPECT_TRUE(Field(1).IsAutoIncrement && !Field(1).Required);
  EXPECT_TRUE(Field(2).Required);
  EXPECT_EQ(Field(2).ActualName, "name");

  // x is a key column of the second table, yet only the key of the first table counts for updates.
  const TFieldDescArray keys = rows_.UpdateInfo().GetKeyFieldDescs();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0]->Name, "id");
  // The key list comes from the table itself, so it includes y, which the query did not select.
  EXPECT_EQ(rows_.UpdateInfo().OnGetDBKeyList("b c", ""), "x;y");
}

}  // namespace
}  // namespace tazmir::test
