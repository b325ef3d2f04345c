/*
 * Drives one command through preparing, binding, running and releasing, and checks the outcome
 * from three sides. The command reports its state and row counts, engine_ records the calls that
 * reached the engine and can make one fail, and QueryFile reads the database back in Python's
 * notation. SpareHandles must return to zero once nothing is prepared or open. An unprepared
 * command makes its engine objects for one run, while a prepared one keeps them for the next.
 */
#include "engine/host/errors.h"
#include "engine/provider_fixture.h"
#include "runtime/format.h"

namespace tazmir::test {
namespace {

using enum TCursorState;

// Tests start with the rows 1, 2 and 3 in t, so rows they insert themselves have a rowid above 3
// as long as none was deleted before.
class Command : public ProviderTest {
 protected:
  Command() { Start("CREATE TABLE t(a INT); INSERT INTO t VALUES (1), (2), (3)"); }

  TParamDesc& Param(size_t index = 0) { return command_.Params().Items(index); }
};

TEST_F(Command, StatementLeavesItAsItWas) {
  Run("UPDATE t SET a = a + 10");
  EXPECT_EQ(command_.GetProp(prRowsAffected), Variant(3));
  EXPECT_EQ(command_.GetCursorState(), csInactive);
  EXPECT_EQ(SpareHandles(), 0);

  command_.SetSQL("DELETE FROM t WHERE a > :low AND a <= ?");
  command_.Prepare();
  // The UPDATE left 11, 12 and 13. With the lower bound fixed at 11, the two runs delete 12 and
  // then 13, one row each, and only if the second value bound reaches the engine.
  Bind(Param(0), dtInt32, 11);
  for (const int high : {12, 13}) {
    Bind(Param(1), dtInt32, high);
    command_.Execute();
    EXPECT_EQ(command_.RowsAffected(), 1);
    EXPECT_EQ(command_.GetCursorState(), csPrepared);
  }
  // One command served the unprepared UPDATE and the other both deletions.
  EXPECT_EQ(engine_.Calls("CreateConnectionCommand").size(), 2u);

  Run("INSERT INTO t VALUES (4)");  // A new text, while prepared for the old one.
  EXPECT_EQ(QueryFile("SELECT a FROM t"), "[(11,), (4,)]");
}

// The first text puts a parameter named p1 beside an unnamed one, the second a parameter named x.
// Rows 1 and 3 must both go, which fails if the two markers end up sharing one value.
TEST_F(Command, KeptParametersKeepTheirOwnMarkers) {
  for (const char* sql :
       {"DELETE FROM t WHERE a = :p1 OR a = ?", "DELETE FROM t WHERE a = :x OR a = ?"}) {
    command_.SetSQL(sql);
    ASSERT_EQ(command_.Params().Count(), 2u);
    Bind(Param(0), dtInt32, 1);
    Bind(Param(1), dtInt32, 3);
    const std::string scanned = command_.FinalSQL();
    // Setting the same text again without rebuilding the parameters must produce the very markers
    // that the scan produced, or the values bound above would no longer match.
    command_.SetSQLKeepingParams(command_.SQL());
    EXPECT_EQ(command_.FinalSQL(), scanned);
    command_.Execute();
    EXPECT_EQ(QueryFile("SELECT a FROM t"), "[(2,)]") << sql;
    // Restores the deleted rows for the second text.
    Run("INSERT INTO t VALUES (1), (3)");
  }
}

// Both texts contain a SELECT but return no rows, so preparing must not run them. A second run of
// the INSERT would put another 7 into t, and from there into u.
TEST_F(Command, StatementsThatHoldAQueryRunOnce) {
  for (const char* sql : {"WITH n AS (SELECT 7) INSERT INTO t SELECT * FROM n",
                          "CREATE TABLE u AS SELECT a FROM t WHERE a = 7"}) {
    rows_.UnPrepare();
    rows_.SetSQL(sql);
    rows_.Prepare();
    EXPECT_FALSE(rows_.ReturnsCursor());
    rows_.ExecuteCommand();
    EXPECT_FALSE(rows_.ReturnsCursor());
  }
  EXPECT_EQ(engine_.Calls("ExecuteCommandReader").size(), 2u);
  EXPECT_EQ(QueryFile("SELECT a FROM u"), "[(7,)]");
}

TEST_F(Command, RunsAgainOnlyAfterItsResultIsClosed) {
  command_.SetSQL("INSERT INTO t VALUES (?) RETURNING a");
  for (const int value : {4, 5, 6}) {
    // RETURNING leaves a result open, and Execute does nothing while it is. Without this call the
    // second and third values would not be inserted. On the first pass there is no result to close
    // yet.
    command_.CloseCursor();
    Bind(Param(), dtInt32, value);
    command_.Execute();
    // If this call ran the statement again, the value would be in the file twice.
    command_.Execute();
    EXPECT_EQ(command_.CommandType, TCommandType::ctCursor);
    EXPECT_EQ(command_.GetCursorState(), csExecuted);
  }
  EXPECT_EQ(QueryFile("SELECT a FROM t WHERE a > 3"), "[(4,), (5,), (6,)]");
}

TEST_F(Command, RetryRepeatsTheRealErrorOrRuns) {
  // A blank text is refused at both steps, and the second round shows that the first failure
  // changed nothing.
  command_.SetSQL(" \n");
  for (int i = 0; i < 2; ++i) {
    EXPECT_RAISES(command_.Prepare(), Exception, "No SQL statement provided");
    EXPECT_RAISES(command_.Execute(), Exception, "No SQL statement provided");
  }

  // The same text, not set again, must prepare once its table exists. A failed Prepare therefore
  // may not leave the command thinking it is ready.
  command_.SetSQL("INSERT INTO later VALUES (1)");
  EXPECT_THROW(command_.Prepare(), EAdoNetError);
  connection_.ExecSQL("CREATE TABLE later(a)");
  command_.Prepare();
  command_.Execute();
  EXPECT_EQ(QueryFile("SELECT a FROM later"), "[(1,)]");
}

TEST_F(Command, FailureAtAnyStepOfARunReleasesEverything) {
  command_.SetSQL("DELETE FROM t WHERE a = ?");
  // No row holds 0, so rounds that get as far as executing leave the table alone.
  Bind(Param(), dtInt32, 0);
  for (const char* entry :
       {"SetCommandTimeout", "SetCommandText", "SetParameterAsInt32", "ExecuteCommandReader2",
        "GetDataReaderFieldCount", "GetDataReaderRecordsAffected", "CloseDataReader"}) {
    // The entry's own name serves as the message, which proves that the error raised is the one
    // injected at this step. The failure strikes once, so the next round can get past it to a
    // later step.
    engine_.Fail(entry, entry);
    EXPECT_RAISES(command_.Execute(), EAdoNetError, entry);
    EXPECT_EQ(command_.GetCursorState(), csInactive) << entry;
    EXPECT_EQ(SpareHandles(), 0) << entry;
  }

  // With an explicit Prepare the same failure only takes the command back to csPrepared, and what
  // the preparation made stays until Unprepare.
  command_.Prepare();
  engine_.Fail("GetDataReaderFieldCount", "failed");
  EXPECT_THROW(command_.Execute(), EAdoNetError);
  EXPECT_EQ(command_.GetCursorState(), csPrepared);
  EXPECT_EQ(SpareHandles(), 2);  // The engine's command, and its parameter for the next run.
  command_.Unprepare();
  EXPECT_EQ(SpareHandles(), 0);
}

// The 60 comes from Prepare, before a timeout was chosen. Setting 30 passes it on to the prepared
// command at once, and the command made for the next text receives it again.
TEST_F(Command, TimeoutReachesTheEngineWheneverItIsSet) {
  command_.SetSQL("SELECT 1");
  command_.Prepare();
  command_.SetProp(prCommandTimeout, 30);
  Run("SELECT 2");
  EXPECT_EQ(engine_.Calls("SetCommandTimeout"),
            (Texts{"SetCommandTimeout(60)", "SetCommandTimeout(30)", "SetCommandTimeout(30)"}));
}

// The WHERE clause gives way to a condition that is never true, so a parameter found only there
// has no marker left. :kept also stands in the select list and must stay, as one parameter for its
// two places.
TEST_F(Command, SchemaOnlyTextIsGivenOnlyItsOwnParameters) {
  command_.SetSQL("SELECT :kept FROM t WHERE a IN (:kept, ?)");
  std::vector<const TParamDesc*> excluded;
  EXPECT_EQ(command_.MakeSchemaOnlySQL(excluded), "SELECT :kept FROM t WHERE 1=0 ");
  Param().SetValue(1);
  command_.Prepare();
  // Only the excluded list and the untyped ones are left out, so :kept is the single name the
  // engine hears of.
  command_.CreateEngineParameters(/*skip_untyped=*/true, excluded);
  EXPECT_EQ(engine_.Calls("SetParameterName"), Texts{"SetParameterName(kept)"});
  EXPECT_RAISES(command_.Execute(), Exception, "Unsupported data type");
}

TEST_F(Command, ParametersAreDeclaredSentAndReadBack) {
  // Currency values count ten-thousandths, so 12'345'000 is stored as 1234.5. In a TDateTime
  // before day zero the fraction still counts forward: -1.25 is day -1, 1899-12-29, at 06:00. The
  // dtFmtBCD value has more digits than a double can hold and must arrive as text.
  const struct {
    TDataType type;
    Variant value;
    TDbType declared;
    std::string_view stored;  // As SQLite's quote() shows it.
  } cases[] = {
      {dtAnsiString, "é", TDbType::String, "'é'"},
      {dtWideFixedChar, u"😀", TDbType::StringFixedLength, "'😀'"},
      {dtInt8, int8_t{-128}, TDbType::Int32, "-128"},
      {dtUInt8, uint8_t{255}, TDbType::Int32, "255"},
      {dtInt16, int16_t{-32768}, TDbType::Int32, "-32768"},
      {dtUInt16, uint16_t{65535}, TDbType::Int32, "65535"},
      {dtInt32, INT32_MIN, TDbType::Int32, "-2147483648"},
      {dtUInt32, UINT32_MAX, TDbType::UInt32, "4294967295"},
      {dtInt64, INT64_MAX, TDbType::Int64, "9223372036854775807"},
      {dtUInt64, uint64_t{1} << 62, TDbType::UInt64, "4611686018427387904"},
      {dtSingle, 0.5f, TDbType::Double, "0.5"},
      {dtDouble, -2.25, TDbType::Double, "-2.25"},
      {dtCurrency, TCurrency{12'345'000}, TDbType::Currency, "'1234.5'"},
      {dtBCD, TCurrency{123'400}, TDbType::Currency, "'12.34'"},
      {dtFmtBCD, StrToBcd("-1.23456789012345678901"), TDbType::Double, "'-1.23456789012345678901'"},
      {dtDate, TDateTime{2}, TDbType::Date, "'1900-01-01 00:00:00'"},
      {dtTime, TDateTime{0.5}, TDbType::Time, "'1899-12-30 12:00:00'"},
      {dtDateTime, TDateTime{-1.25}, TDbType::DateTime, "'1899-12-29 06:00:00'"},
      {dtSQLTimeStamp, TSQLTimeStamp{2024, 1, 2, 3, 4, 5, 500}, TDbType::DateTime,
       "'2024-01-02 03:04:05.000500'"},
      {dtSQLTimeStampOffset, TSQLTimeStampOffset{{2024, 1, 2}, -1, 30}, TDbType::DateTimeOffset,
       "'2024-01-02 00:00:00-01:30'"},
      {dtBoolean, true, TDbType::Boolean, "1"},
      {dtVarBytes, TBytes{0, 255}, TDbType::Binary, "X'00FF'"},
      {dtGuid, "{1}", TDbType::Guid, "'{1}'"},
      {dtXml, "<é/>", TDbType::Xml, "'<é/>'"},
  };
  // The statement returns its input through two output parameters: "copy" as the value itself and
  // "shown" as the literal that SQLite makes of it. :value occurs twice but is one parameter, so
  // the indexes are 0 for value, 1 for copy and 2 for shown.
  command_.SetSQL(
      "SELECT set_output('copy', :value), set_output('shown', quote(:value)), :copy, :shown");
  Param(1).SetParamType(TParamDirection::pdOutput);
  Param(2).SetParamType(TParamDirection::pdResult);
  Param(2).SetDataType(dtAnsiString);
  for (const auto& [type, value, declared, stored] : cases) {
    SCOPED_TRACE(stored);
    Bind(Param(0), type, value);
    // Starting from Null ensures that a value found here afterwards came from the engine.
    Bind(Param(1), type, Null);
    engine_.ClearCalls();
    // Parameters kept from the last case are not declared again while the type holds. Neighbours
    // such as dtInt8 and dtUInt8 share Int32, and front() would then find no call.
    command_.Unprepare();
    command_.Execute();
    // The input is the first parameter declared, hence the first call.
    EXPECT_EQ(engine_.Calls("SetParameterDbType").front(),
              Format("SetParameterDbType(%d)", static_cast<int>(declared)));
    EXPECT_EQ(Param(2).GetValue().To<std::string>(), stored);
    EXPECT_EQ(Param(1).GetValue(), value);
  }
}

TEST_F(Command, ARunAgainKeepsTheEngineParametersWhileTheirTypesHold) {
  command_.SetSQL("INSERT INTO t VALUES (:a)");
  command_.Prepare();
  // Returns how many engine parameters a run created and which types it declared. Clearing the
  // record first limits both to that run.
  const auto run = [&](TDataType type, const Variant& value) {
    engine_.ClearCalls();
    Bind(Param(), type, value);
    command_.Execute();
    return std::pair(engine_.Calls("CreateCommandParameter").size(),
                     engine_.Calls("SetParameterDbType"));
  };
  using Made = std::pair<size_t, Texts>;
  // Preparing alone made no engine parameter, because the type was not known yet.
  EXPECT_EQ(run(dtInt32, 4), Made(1, {"SetParameterDbType(11)"}));
  EXPECT_EQ(run(dtInt32, 5), Made(0, {}));
  // A changed type is declared on the parameter that exists; nothing is created.
  EXPECT_EQ(run(dtAnsiString, "six"), Made(0, {"SetParameterDbType(16)"}));
  EXPECT_EQ(run(dtAnsiString, Null), Made(0, {}));
  // A null of no type takes the engine's default type, which only a new parameter has.
  EXPECT_EQ(run(dtUnknown, Null), Made(1, {}));
  EXPECT_EQ(run(dtUnknown, Null), Made(0, {}));
  EXPECT_EQ(run(dtInt32, 8), Made(0, {"SetParameterDbType(11)"}));
  // One row for each of the seven runs so far, so the reused parameters did carry the new values.
  EXPECT_EQ(QueryFile("SELECT quote(a) FROM t WHERE rowid > 3"),
            "[('4',), ('5',), (\"'six'\",), ('NULL',), ('NULL',), ('NULL',), ('8',)]");

  // Another name, or another direction, makes the list anew.
  Param().SetName("b");
  EXPECT_THROW(run(dtInt32, 9), EAdoNetError);  // The text has no :b.
  Param().SetName("a");
  EXPECT_EQ(run(dtInt32, 9).first, 1u);
  Param().SetParamType(TParamDirection::pdInputOutput);
  EXPECT_EQ(run(dtInt32, 10).first, 1u);
}

TEST_F(Command, OutputValueMakesItsBlobOrBecomesNull) {
  command_.SetSQL("SELECT set_output('a', 'é'), set_output('b', NULL), :a, :b");
  // The memo parameter is marked as not null but holds no blob object. Reading the output has to
  // create one.
  Param(0).SetDataType(dtMemo);
  Param(0).SetNull(false);
  // The 5 goes in with the run and must be gone afterwards, as the output is NULL.
  Bind(Param(1), dtInt32, 5);
  for (const auto& param : command_.Params()) param->SetParamType(TParamDirection::pdInputOutput);
  command_.Execute();
  EXPECT_EQ(engine_.Calls("ClearParameter(").size(), 1u);
  EXPECT_EQ(Param(0).GetValue().GetObject<TBlob>()->GetAsString(), "é");
  EXPECT_TRUE(Param(1).GetNull());
  EXPECT_TRUE(Param(1).GetValue().IsNull());
}

// The bytes stay a blob while the parameter has no size. At size 16 they are stored as GUID text,
// with the first three groups in little-endian order, so 00 01 02 03 reads 03020100. Fifteen bytes
// at the same size remain a blob.
TEST_F(Command, SixteenBytesAreAGuidOnlyInAParameterOfThatSize) {
  command_.SetSQL("INSERT INTO t VALUES (?)");
  Bind(Param(), dtBytes, TBytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  command_.Execute();
  Param().SetSize(16);
  command_.Execute();
  Param().SetValue(TBytes(15));
  command_.Execute();
  // Blobs show their length, anything else shows itself.
  EXPECT_EQ(QueryFile("SELECT iif(typeof(a) = 'blob', length(a), a) FROM t WHERE rowid > 3"),
            "[(16,), ('{03020100-0504-0706-0809-0A0B0C0D0E0F}',), (15,)]");
}

}  // namespace
}  // namespace tazmir::test
