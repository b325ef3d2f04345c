/*
 * Runs generated statements against a real SQLite table and compares both their text and their
 * effect. A query opens a row, which is copied into an old and a new buffer; a test changes the
 * new one and asks the generator for a statement. The service hands the generator the query text
 * and both buffers, and the parameter list it fills tells which field and which buffer belong to
 * each placeholder. Later tests let smart fetch drive the generator, and bind named parameters
 * through SQLite itself.
 */
#include "dataaccess/recordset/query_fixture.h"
#include "dataaccess/sqlgen/da_sql_generator.h"

namespace tazmir::test {
namespace {

using enum TStatementType;

// Plays the data set's part for the generator. The fields are public so that a test can set the
// query and edit the rows between two calls.
struct TRowService : TSQLGeneratorService {
  std::string GetFinalSQL() const override { return sql; }
  std::string GetSQL() const override { return sql; }
  TRecordView GetOldRecBuf() const override { return old_row; }
  TRecordView GetNewRecBuf() const override { return new_row; }

  std::string sql;
  TRecordBuffer old_row, new_row;
};

class Generator : public QueryTest<> {
 protected:
  Generator() {
    // SQLite accepts NULL in a composite primary key, which gives the row (1, NULL). Such a key
    // does not replace the rowid either, so ordering by rowid gives the order of insertion.
    db.Query("CREATE TABLE t(a INTEGER, b INTEGER, \"my name\" VARCHAR(9), PRIMARY KEY (a, b))");
    db.Query("INSERT INTO t VALUES (1, 1, 'one'), (1, NULL, 'two'), (2, 1, 'three')");
    generator.SetDataSet(&data);
    data.SetProp(prInlineStrings, true);
  }

  // Starts editing a row of a query.
  void Edit(const std::string& sql, int number) {
    Open(sql);
    data.SetRecordNo(number);
    service->sql = sql;
    // Both buffers start as copies of the same record, so nothing counts as modified until Change
    // writes to the new one.
    for (TRecordBuffer* row : {&service->old_row, &service->new_row})
      data.GetRecord(*row = data.AllocRecBuf());
  }

  void Change(std::string_view field, const Variant& value) {
    data.PutRecordFieldAsVariant(Field(field), service->new_row, value);
  }

  // Puts the row's values where the generator says its parameters are, and runs the statement.
  std::string Run(TStatementType type, bool modified_only = false) {
    // The text with its placeholders is kept in generated for comparison, while the copy in sql
    // gets the values.
    std::string sql = generated = generator.GenerateSQL(params, type, modified_only);
    // Positions refer to the text as generated. Going from the last parameter to the first keeps
    // the earlier ones valid: putting '5' in place of ? lengthens only what lies behind it.
    for (auto param = params.rbegin(); param != params.rend(); ++param) {
      // GeneratorFlag marks a parameter that takes the old value. A changed key thus finds its row
      // by the old value and stores the new one.
      const Variant value = data.GetRecordFieldAsVariant(
          *param->Field, param->GeneratorFlag ? service->old_row : service->new_row);
      // Numbers go in as quoted text too; the INTEGER affinity of the columns turns '5' back into
      // 5.
      sql.replace(param->StartPosition, param->EndPosition - param->StartPosition,
                  value.IsNull() ? "NULL" : Format("'%s'", value.To<std::string>()));
    }
    return db.Query(sql);
  }

  std::string Table() { return db.Query("SELECT * FROM t ORDER BY rowid"); }

  std::shared_ptr<TRowService> service = std::make_shared<TRowService>();
  TDASQLGenerator generator{service};
  TDAParamsInfo params;
  std::string generated;
};

TEST_F(Generator, ChangesExactlyTheRow) {
  Edit("SELECT * FROM t ORDER BY rowid", 2);
  // With no field changed there is nothing to set, and the statement is empty.
  EXPECT_EQ(generator.GenerateSQL(params, stUpdate, /*modified_only=*/true), "");
  Change("a", 5);
  Change("my name", "TWO");
  Run(stUpdate, /*modified_only=*/true);
  // b did not change, so SET leaves it out. Its NULL in the key becomes IS NULL without a
  // parameter, because a comparison b = NULL matches no row.
  EXPECT_EQ(generated, "UPDATE t\nSET\n  a = ?, \"my name\" = ?\nWHERE\n  a = ? AND b IS NULL");
  EXPECT_EQ(Table(), "1,1,one|5,NULL,TWO|2,1,three");

  Edit("SELECT * FROM t ORDER BY rowid", 1);
  Run(stDelete);
  Change("b", Null);
  Run(stInsert, /*modified_only=*/true);
  // For an insert, modified_only leaves out the NULL field b, yet a and "my name" are listed
  // although they equal the old row.
  EXPECT_EQ(generated, "INSERT INTO t\n  (a, \"my name\")\nVALUES\n  (?, ?)");
  // The row deleted and inserted again has a new rowid and so moves to the end.
  EXPECT_EQ(Table(), "5,NULL,TWO|2,1,three|1,NULL,one");
}

TEST_F(Generator, WithoutKeysComparesAllButBlobs) {
  db.Query("CREATE TABLE loose(n INTEGER, body BLOB)");
  db.Query("INSERT INTO loose VALUES (1, x'41'), (2, x'42')");
  // The table has no key, so the row is found by n alone; the BLOB column is not compared.
  Edit("SELECT * FROM loose", 1);
  Run(stDelete);
  EXPECT_EQ(db.Query("SELECT n FROM loose"), "2");

  // With only a BLOB selected, no column is left to find the row by, and the generator raises
  // instead of deleting without a condition.
  Edit("SELECT body FROM loose", 1);
  EXPECT_RAISES(Run(stDelete), Exception, "Key fields not found");
  EXPECT_RAISES(Run(stQuery), Exception, "Bad statement type");
  // A query without a table gives an empty statement, not an error.
  Edit("SELECT 1", 1);
  EXPECT_EQ(generator.GenerateSQL(params, stDelete), "");
}

TEST_F(Generator, ReadsRowsAgain) {
  Edit("SELECT a AS x, b, \"my name\" FROM t u WHERE b = 1 OR a = 9 LIMIT 5", 2);
  EXPECT_EQ(Run(stRefresh), "2,1,three");
  // The key replaces the query's WHERE, and LIMIT is gone. Columns are renamed by position, _0 to
  // _2, which ParseAlias reads back; the condition names the real column a, not its alias x.
  EXPECT_EQ(generated,
            "SELECT a AS _0, b AS _1, \"my name\" AS _2 FROM t u\nWHERE\n  a = ? AND b = ?");
  EXPECT_EQ(Run(stRefreshQuick), "2,1,three");
  // This form yields only the keys, for both rows the query still finds, so a row missing from
  // them is a deleted one.
  EXPECT_EQ(Run(stRefreshCheckDeleted), "1,1|2,1");
  EXPECT_EQ(Run(stRecCount), "2");
  EXPECT_EQ(db.Query(generator.GenerateFullRefreshSelect("a = 2")), "2,1,three");
  // With prFullRefresh the query's own column list and aliases are kept.
  data.SetProp(prFullRefresh, true);
  EXPECT_EQ(Run(stRefresh), "2,1,three");
  EXPECT_TRUE(generated.starts_with("SELECT a AS x"));

  // SQLite sorts NULL before other values, so 1,NULL comes ahead of 1,1.
  EXPECT_EQ(db.Query(generator.GenerateTableSQL("t", "a DESC, b")), "2,1,three|1,NULL,two|1,1,one");
  db.Query(generator.GenerateEmptyTableSQL("t"));
  EXPECT_EQ(Table(), "");
  EXPECT_EQ(ParseAlias("_12"), 12u);
  EXPECT_FALSE(ParseAlias("_") || ParseAlias("_x1") || ParseAlias("12"));
}

TEST_F(Generator, ServesSmartFetchBetweenTheUsersParameters) {
  data.SmartFetch().SetGenerator(&generator);
  // One parameter stands in WHERE and one in ORDER BY, so text added to the condition moves the
  // second. With -1 for :direction the rows come in reverse order of insertion.
  data.SetSQL("SELECT * FROM t WHERE a >= :low OR a = 9 ORDER BY rowid * :direction");
  data.GetCommand().Params().Items(0).SetValue(1);
  data.GetCommand().Params().Items(1).SetValue(-1);
  data.Open();
  EXPECT_EQ(ReadRows(data), "2,1,three|1,NULL,two|1,1,one");

  const TCRCommand& command = data.GetCommand();
  for (const TDAParamInfo& param : data.GetCommand().ParamsInfo()) {
    // A position not adjusted to the final text would point at some other character than the
    // placeholder.
    EXPECT_EQ(command.FinalSQL().at(param.StartPosition), '?') << param.ParamName;
  }
  TSmartFetchInfo info;
  EXPECT_RAISES(generator.CheckSelectSQL("DELETE FROM t", info), ESmartFetchError,
                "Only SELECT statement is allowed");
}

// Parameters by name, in a dialect that cannot quote them.
class TNamedParamsGenerator : public TDASQLGenerator {
 public:
  using TDASQLGenerator::TDASQLGenerator;

 private:
  TParamStyle ParamStyle() const override { return {.UseUnnamedParams = false}; }
};

TEST(NamedParams, FieldsWhoseNamesMeetStayApart) {
  static constexpr TSQLInfo kUnquoted(
      {.ParserClass = MakeSQLParser<>, .AllowQuotedParamNames = false});
  // A copy of the provider, so that the changed dialect stays within this test.
  TCRProvider provider = kSQLiteProvider;
  provider.SQLInfo = &kUnquoted;
  TSQLiteConnection db(provider);
  db.Connect();
  db.Query(
      R"(CREATE TABLE price(id INTEGER PRIMARY KEY, "Unit Price" INTEGER, Unit_Price INTEGER))");
  db.Query("INSERT INTO price VALUES (1, 2, 3)");

  TSQLiteRecordSet data;
  data.SetConnection(&db);
  data.SetSQL("SELECT * FROM price");
  data.Open();
  data.SetRecordNo(1);
  const auto service = std::make_shared<TRowService>();
  for (TRecordBuffer* row : {&service->old_row, &service->new_row})
    data.GetRecord(*row = data.AllocRecBuf());
  data.PutRecordFieldAsVariant(data.FieldByName("Unit Price"), service->new_row, 20);
  data.PutRecordFieldAsVariant(data.FieldByName("Unit_Price"), service->new_row, 30);

  TNamedParamsGenerator generator(service);
  generator.SetDataSet(&data);
  TDAParamsInfo params;
  const std::string sql = generator.GenerateSQL(params, stUpdate, /*modified_only=*/true);
  // A space cannot stand in an unquoted parameter name, so "Unit Price" becomes :Unit_Price. That
  // is the other field's own name, which therefore gets :3 instead. The Old_ prefix keeps the
  // key's old value apart from a new one.
  EXPECT_EQ(
      sql,
      "UPDATE price\nSET\n  \"Unit Price\" = :Unit_Price, Unit_Price = :3\nWHERE\n  id = :Old_id");

  // SQLite binds each name once, so two fields of one name would get one value.
  const SQLiteStatement statement = db.Compile(sql);
  for (const TDAParamInfo& param : params) {
    const int index =
        sqlite3_bind_parameter_index(statement.get(), (":" + param.ParamName).c_str());
    // SQLite returns 0 for a name the statement does not contain, and numbers parameters from 1.
    ASSERT_GT(index, 0) << param.ParamName;
    const TRecordBuffer& row = param.GeneratorFlag ? service->old_row : service->new_row;
    sqlite3_bind_int64(statement.get(), index,
                       data.GetRecordFieldAsVariant(*param.Field, row).To<int64_t>());
  }
  db.Step(statement.get());
  EXPECT_EQ(db.Query("SELECT * FROM price"), "1,20,30");
}

}  // namespace
}  // namespace tazmir::test
