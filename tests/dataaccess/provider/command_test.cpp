/*
 * Checks how a command turns SQL text with markers into final SQL and parameters, how it
 * classifies statements, and how it runs one statement over arrays of values. Setting the text
 * drives the rest: it scans the markers into parameters, which the batch tests then fill and
 * execute. Those tests share a fixture with a fresh SQLite table. The last two use a parameter
 * without a command.
 */
#include "dataaccess/provider/command.h"

#include "support/raises.h"
#include "support/sqlite_provider/sqlite_provider.h"

namespace tazmir {
namespace {

using enum TParsedSQLType;

TEST(Command, RewritesMarkers) {
  struct Case {
    const char *sql, *final_sql, *names;
  };
  // A repeated name takes one place per use. Markers in comments and literals stay text, :: is no
  // marker, and a quoted name loses its quotes. Generated names can skip numbers, as p0 p1 p4
  // shows.
  const Case kCases[] = {
      {"SELECT :a, :a, :from /* :c */, ':d'", "SELECT ?, ?, ? /* :c */, ':d'", "a a from "},
      {"f(?,?) ?+1 x::int ?", "f(?,?) ?+1 x::int ?", "p0 p1 p4 "},
      {":\"a b\"=:@v AND :1x>:2", "?=? AND ?>?", "a b @v 1x 2 "},
  };
  for (const Case& c : kCases) {
    test::TSQLiteCommand command;
    command.SetSQL(c.sql);
    EXPECT_EQ(command.FinalSQL(), c.final_sql);
    std::string names;
    // Positions count in the final SQL with an exclusive end: the first place in f(?,?) runs from
    // 2 to 3.
    for (const TDAParamInfo& place : command.ParamsInfo()) {
      names += place.ParamRef->GetName() + " ";
      EXPECT_EQ(
          command.FinalSQL().substr(place.StartPosition, place.EndPosition - place.StartPosition),
          "?");
    }
    EXPECT_EQ(names, c.names);
  }
  EXPECT_EQ(test::TSQLiteCommand().ParseSQL("a=:a", nullptr, ":old_"), "a=:old_a");
}

TEST(Command, WithoutScanningBindsTheGivenParametersInOrder) {
  test::TSQLiteCommand command;
  command.SetProp(prScanParams, false);
  // Without scanning, markers pair with the caller's parameters by position, so the second marker
  // finds none.
  const TParamDesc& only = command.AddParam();
  command.SetSQL("SELECT :a, :b");
  EXPECT_EQ(command.ParamsInfo().at(0).ParamRef, &only);
  EXPECT_EQ(command.ParamsInfo().at(1).ParamRef, nullptr);
  // Turning scanning on rebuilds the list from the text already set. Index 1 proves it, as only
  // one parameter was added by hand.
  command.SetProp(prScanParams, true);
  EXPECT_EQ(command.Params().FindParamIndex("B"), 1u);
}

TEST(Command, ClassifiesStatements) {
  const std::pair<const char*, TParsedSQLType> kCases[] = {
      {"/**/ select a from t", qtSelect},
      {"SELECT f((SELECT 1 FROM t))", qtSelectProc},
      {"SELECT a FROM t INTO b", qtSelectInto},
      {"UPDATE t SET a = 1 RETURNING a", qtUpdateReturning},
      {"DELETE FROM t RETURNING a", qtDelete},
      {"CREATE VIEW v AS SELECT 1", qtUnknown}};
  test::TSQLiteCommand command;
  for (const auto& [sql, type] : kCases) {
    command.SetSQL(sql);
    // The command is reused, so this also shows that new text discards the type found before.
    EXPECT_EQ(command.SQLType(), qtUnparsed);
    command.ParseSQLType();
    EXPECT_EQ(command.SQLType(), type) << sql;
  }
  // Here the text has a marker, and SetSQL settles the type without a call to ParseSQLType.
  command.SetSQL("INSERT INTO t SELECT :a RETURNING b");
  EXPECT_EQ(command.SQLType(), qtInsertReturning);
}

class Batch : public testing::Test {
 protected:
  Batch() {
    connection_.Connect();
    connection_.ExecSQL("CREATE TABLE t (a UNIQUE)");
    command_.SetConnection(&connection_);
    command_.SetSQL("INSERT INTO t VALUES (:a)");
    // The fourth value repeats the first, so a batch that reaches it breaks the UNIQUE column.
    command_.Params().Items(0).SetValueArr({1, "two", Null, 1});
    command_.OnAfterExecute = [this](bool succeeded) { outcomes_.push_back(succeeded); };
  }

  std::string Rows() { return connection_.Query("SELECT a FROM t ORDER BY rowid"); }

  // Declared first because transaction_ is initialised from it; it is also destroyed after the
  // command that uses it.
  test::TSQLiteConnection connection_;
  TCRTransaction& transaction_ = connection_.GetInternalTransaction();
  test::TSQLiteCommand command_;
  std::vector<bool> outcomes_;
};

TEST_F(Batch, IsAllOrNothing) {
  EXPECT_THROW(command_.ExecuteBatch(4, 0), Exception);
  EXPECT_EQ(Rows(), "");
  // Three rows from offset 1 are "two", NULL and the second 1, which fits only because the failed
  // batch took its own 1 back.
  command_.ExecuteBatch(3, 1);
  EXPECT_EQ(Rows(), "two|NULL|1");
  EXPECT_FALSE(transaction_.GetInTransaction());
  // The event comes once per batch, not per row, and also after a failure.
  EXPECT_EQ(outcomes_, (std::vector<bool>{false, true}));
}

TEST_F(Batch, FailureKeepsTheCallersTransaction) {
  transaction_.StartTransaction();
  connection_.ExecSQL("INSERT INTO t VALUES (0)");
  // Only the batch's rows are undone. The caller's row 0 stays, and the transaction is still open
  // for Commit.
  EXPECT_THROW(command_.ExecuteBatch(4, 0), Exception);
  transaction_.Commit();
  EXPECT_EQ(Rows(), "0");
  EXPECT_RAISES(transaction_.Rollback(), Exception,
                "Can't perform operation on inactive transaction");
}

TEST_F(Batch, IsRefusedBeforeAnythingRuns) {
  // Offset 1 plus 4 rows needs five values, but there are four.
  EXPECT_RAISES(command_.ExecuteBatch(4, 1), Exception, "Invalid batch parameters count");
  command_.SetSQL("SELECT 1");
  EXPECT_RAISES(command_.ExecuteBatch(1, 0), Exception,
                "The SQL statement is not allowable for a bulk operation");
  EXPECT_TRUE(outcomes_.empty());
}

TEST_F(Batch, FollowsTheCommandToAnotherConnection) {
  command_.ExecuteBatch(1, 0);
  test::TSQLiteConnection other;
  other.Connect();
  other.ExecSQL("CREATE TABLE t (a)");
  command_.SetConnection(&other);
  command_.ExecuteBatch(1, 1);
  EXPECT_EQ(other.Query("SELECT a FROM t"), "two");
}

TEST(ParamDesc, MovesBetweenSingleValueAndArray) {
  TParamDesc param;
  param.SetValueArr({7});
  EXPECT_EQ(param.GetValue(), Variant(7));
  EXPECT_RAISES(param.GetItemValue(1), ERangeError, "Array index out of range");
  param.SetValueArr({});
  EXPECT_TRUE(param.GetNull());

  param.SetDataType(dtWideMemo);
  param.SetArraySize(2);
  param.CreateBlobValues();
  auto& blob = CheckedCast<TBlob>(*param.GetItemObject(1));
  blob.SetAsString("x");
  // A second call keeps existing blobs; a replaced item 1 would have lost its "x" and be null.
  param.CreateBlobValues();
  EXPECT_TRUE(blob.IsUnicode() && param.GetItemNull(0) && !param.GetItemNull(1));
  param.SetItemNull(1, true);
  EXPECT_TRUE(param.GetItemNull(1));
}

TEST(ParamDesc, EncryptsWithoutChangingTheSource) {
  TParamDesc param;
  param.EncryptValueProc = [](ByteView plain, TDataType) {
    return TBytes(plain.rbegin(), plain.rend());
  };
  param.SetDataType(dtAnsiString);
  param.SetValue("ab");
  EXPECT_EQ(param.GetValue(), Variant(ToBytes("ba")));

  const auto source = MakeRef<TBlob>();
  source->SetAsString("abc");
  param.SetDataType(dtBlob);
  param.SetObject(source);
  // The parameter holds an encrypted copy, so the caller's blob keeps its plain text.
  EXPECT_EQ(CheckedCast<TBlob>(*param.GetObject()).GetAsString(), "cba");
  EXPECT_EQ(source->GetAsString(), "abc");

  param.SetDataType(dtInt32);
  EXPECT_RAISES(param.SetValue(1), Exception, "Data type can't be encrypted: 9");
}

}  // namespace
}  // namespace tazmir
