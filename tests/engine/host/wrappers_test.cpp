// The wrappers on the stand-in engine, in each of the three host modes.
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>

#include "engine/host/command_api.h"
#include "engine/host/connection_api.h"
#include "engine/host/data_reader_api.h"
#include "engine/host/data_table_api.h"
#include "engine/host/errors.h"
#include "engine/host/factory_loader.h"
#include "engine/host/parameter_api.h"
#include "engine/standin_fixture.h"
#include "runtime/utf.h"
#include "standin/exports.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

using enum TAdoNetCommandBehavior;
using Lines = std::vector<std::string>;
using Names = std::vector<std::u16string>;

constexpr int64_t kLeapDayTicks = 638'448'087'001'234'567;  // 2024-02-29 13:05:00.1234567

// The named columns of each row, or all of them, as texts between bars.
Lines ReadAll(const IAdoNetDataReader& reader, Names columns = {}) {
  std::vector<int32_t> ordinals;
  for (const auto& name : columns) {
    ordinals.push_back(reader->CurrentDataReaderRecord()->GetFieldOrdinal(name));
  }
  if (columns.empty()) {
    for (int32_t i = 0; i < reader->GetDataReaderFieldCount(); ++i) ordinals.push_back(i);
  }
  Lines lines;
  while (reader->ReadDataReader()) {
    const IAdoNetDataRecord record = reader->CurrentDataReaderRecord();
    std::string line;
    for (const int32_t i : ordinals) {
      line += record->GetFieldIsDBNull(i) ? "null|" : ToUtf8(record->GetFieldAsString(i)) + "|";
    }
    lines.push_back(line.substr(0, line.size() - 1));
  }
  return lines;
}

class Wrappers : public testing::WithParamInterface<const char*>, public EngineTest {
 protected:
  Wrappers() : EngineTest(GetParam()) {}

  IAdoNetConnection Connect(const std::string& more = {}) {
    IAdoNetConnection connection = loader_.GetFactory()->CreateConnection();
    connection->SetConnectionString(ToUtf16("Server=" + DatabasePath() + ";" + more));
    connection->OpenConnection();
    return connection;
  }

  IAdoNetCommand Command(std::string_view sql) {
    IAdoNetCommand command = connection_->CreateConnectionCommand();
    command->SetCommandText(ToUtf16(sql));
    return command;
  }

  int32_t Execute(std::string_view sql) { return Command(sql)->ExecuteCommandNonQuery(); }
  Lines Query(std::string_view sql) { return ReadAll(Command(sql)->ExecuteCommandReader()); }

  static IAdoNetParameter Add(const IAdoNetCommand& command, std::u16string_view name) {
    IAdoNetParameter parameter = command->CreateCommandParameter();
    parameter->SetParameterName(name);
    command->GetCommandParameters()->AddParameter(*parameter);
    return parameter;
  }

  Lines Collection(std::u16string_view name, const Names& restrictions, Names columns) {
    const IAdoNetDataTable table = connection_->GetConnectionSchema3(name, restrictions);
    return ReadAll(table->CreateDataTableReader(), std::move(columns));
  }

  TAdoNetFactoryLoader loader_{kEngineFile, GetParam()};
  IAdoNetConnection connection_ = Connect();
};

std::string ModeName(const testing::TestParamInfo<const char*>& info) {
  constexpr const char* kNames[] = {"hostfxr", "coreclr", "native"};
  return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Host, Wrappers,
                         testing::Values(kHostFxrEngine, kCoreClrEngine, kNativeEngine), ModeName);

// One value on its way: set on a parameter, read back from it, stored, and read as a field.
struct Trip {
  std::string stored;  // As Python shows it.
  std::function<void(TAdoNetParameterApi&)> set;
  std::function<void(const TAdoNetDataRecordApi&, int32_t)> check;
};

#define TRIP(Type, value, stored, Field, field)                               \
  Trip {                                                                      \
    stored,                                                                   \
        [&](TAdoNetParameterApi& parameter) {                                 \
          parameter.SetParameterAs##Type(value);                              \
          EXPECT_TRUE(parameter.GetParameterAs##Type() == (value)) << #Type;  \
        },                                                                    \
        [&](const TAdoNetDataRecordApi& record, int32_t ordinal) {            \
          EXPECT_TRUE(record.GetFieldAs##Field(ordinal) == (field)) << #Type; \
        }                                                                     \
  }

TEST_P(Wrappers, EveryTypeGoesInAsAParameterAndComesBackAsAField) {
  constexpr auto kLeast = std::numeric_limits<int64_t>::min();
  constexpr auto kMost = std::numeric_limits<uint64_t>::max();
  const std::u16string decimal = u"-12345678901234567890.0123456789";
  const std::u16string guid = u"{03020100-0504-0706-0809-0A0B0C0D0E0F}";
  const std::u16string text(u"ü\0😀", 4);
  const TZoned<int64_t> ticks{kLeapDayTicks, -210};
  const TZoned<TDateTime> days{{45351.5}, 330};
  const TBytes bytes{0, 1, 255};
  const Trip trips[] = {
      TRIP(Boolean, true, "1", Boolean, true),
      TRIP(Boolean, false, "0", Boolean, false),
      TRIP(Byte, 255, "255", Byte, 255),
      TRIP(UInt16, 65535, "65535", Int32, 65535),
      TRIP(UInt32, 4294967295, "4294967295", Int64, 4294967295),
      TRIP(UInt64, kMost, "-1", Int64, -1),
      TRIP(SByte, -128, "-128", Int16, -128),
      TRIP(Int16, -32768, "-32768", Int16, -32768),
      TRIP(Int32, 2147483647, "2147483647", Int32, 2147483647),
      TRIP(Int64, kLeast, "-9223372036854775808", Int64, kLeast),
      TRIP(Float, 1.5F, "1.5", Float, 1.5F),
      TRIP(Double, 0.1, "0.1", Decimal, u"0.1"),
      TRIP(Decimal, decimal, "'-12345678901234567890.0123456789'", Decimal, decimal),
      TRIP(Decimal, u"9007199254740993.0", "'9007199254740993.0'", Int64, 9007199254740993),
      TRIP(Currency, u"12.25", "'12.25'", Double, 12.25),
      TRIP(DateTime, TDateTime{-1.25}, "'1899-12-29 06:00:00'", DateTime, TDateTime{-1.25}),
      TRIP(CharpTicks, 0, "'0001-01-01 00:00:00'", CharpTicks, 0),
      TRIP(DateTimeOffset, days, "'2024-02-29 12:00:00+05:30'", DateTimeOffset, days),
      TRIP(CharpTicksOffset, ticks, "'2024-02-29 13:05:00.1234567-03:30'", CharpTicksOffset, ticks),
      TRIP(CharpTicksOffset, ticks, "'2024-02-29 13:05:00.1234567-03:30'", UtcCharpTicks,
           kLeapDayTicks + 210 * 600'000'000LL),
      TRIP(AnsiString, u"007", "'007'", String, u"007"),
      TRIP(String, text, "'ü\\x00😀'", String, text),
      TRIP(String, std::u16string_view(), "''", String, u""),
      TRIP(Guid, guid, "'" + ToUtf8(guid) + "'", Guid, guid),
      TRIP(XML, u"<a/>", "'<a/>'", XML, u"<a/>"),
      TRIP(Bytes, bytes, "b'\\x00\\x01\\xff'", Bytes, bytes),
      TRIP(Bytes, TBytes(), "b''", Bytes, TBytes()),
  };

  Execute("CREATE TABLE t (v)");
  const IAdoNetTransaction transaction = connection_->BeginTransaction();
  const IAdoNetCommand insert = Command("INSERT INTO t VALUES (:v)");
  insert->PrepareCommand();
  const IAdoNetParameter parameter = Add(insert, u"v");
  std::string stored = "[";
  for (const Trip& trip : trips) {
    trip.set(*parameter);
    EXPECT_EQ(insert->ExecuteCommandNonQuery(), 1);
    stored += "(" + trip.stored + ",), ";
  }
  parameter->ClearParameter();
  insert->ExecuteCommandNonQuery();
  transaction->CommitTransaction();
  EXPECT_EQ(QueryFile("SELECT v FROM t"), stored + "(None,)]");
  EXPECT_EQ(engine_.Calls("SetParameterAsBoolean").front(), "SetParameterAsBoolean(-1)");

  const IAdoNetDataReader reader = Command("SELECT v FROM t")->ExecuteCommandReader2(KeyInfo);
  for (const Trip& trip : trips) {
    ASSERT_TRUE(reader->ReadDataReader());
    EXPECT_FALSE(reader->CurrentDataReaderRecord()->GetFieldIsDBNull(0));
    trip.check(*reader->CurrentDataReaderRecord(), 0);
  }
  EXPECT_EQ(ReadAll(reader), Lines{"null"});
}

TEST_P(Wrappers, GettersConvertWhatTheyCanAndRefuseTheRest) {
  const IAdoNetDataReader reader =
      Command(
          "SELECT 40000, NULL, '12:00', '2024-02-29T13:05:00.1234567Z', '2024-02-30', "
          "printf('%.*c', 100000, 'x'), x'0102'")
          ->ExecuteCommandReader();
  EXPECT_RAISES(reader->CurrentDataReaderRecord()->GetFieldAsInt32(0), EAdoNetError,
                "There is no current row");
  ASSERT_TRUE(reader->ReadDataReader());
  const IAdoNetDataRecord record = reader->CurrentDataReaderRecord();
  EXPECT_THROW((void)record->GetFieldAsInt16(0), EAdoNetError);
  EXPECT_THROW((void)record->GetFieldAsInt32(1), EAdoNetError);
  EXPECT_EQ(record->GetFieldAsDateTime(2), TDateTime{0.5});
  EXPECT_EQ(record->GetFieldAsCharpTicks(3), kLeapDayTicks);
  EXPECT_THROW((void)record->GetFieldAsCharpTicks(4), EAdoNetError);
  EXPECT_THROW((void)record->GetFieldIsDBNull(7), EAdoNetError);

  const TEngineText text = record->BorrowFieldAsString(5);
  const TEngineBuffer buffer = record->BorrowFieldAsBytes(6);
  reader->CloseDataReader();
  EXPECT_TRUE(text.Get() == std::u16string(100000, u'x'));
  EXPECT_EQ(ToHex(buffer.Get()), "0102");
}

TEST_P(Wrappers, MarkersMatchByNameInAnyCaseAndOutputsComeBack) {
  const IAdoNetCommand command =
      Command(R"(SELECT :a, :A, :1, :"ü b", :c#, ':a' /* :x */, set_output('out', :a + 1) -- :y)");
  Add(command, u"c#")->SetParameterAsInt32(4);
  Add(command, u"Ü B")->SetParameterAsInt32(3);
  Add(command, u"1")->SetParameterAsInt32(2);
  EXPECT_RAISES(command->ExecuteCommandReader(), EAdoNetError, "Parameter \"a\" is missing");
  Add(command, u"A")->SetParameterAsInt32(1);
  Add(command, u"Out")->SetParameterDirection(TAdoNetParameterDirection::Output);
  EXPECT_EQ(ReadAll(command->ExecuteCommandReader()), Lines{"1|1|2|3|4|:a|2"});

  const IAdoNetParameterCollection parameters = command->GetCommandParameters();
  const IAdoNetParameter out = parameters->GetParameterByIndex(4);
  EXPECT_EQ(out->GetParameterAsInt32(), 2);
  EXPECT_RAISES(out->SetParameterDirection(TAdoNetParameterDirection{4}), EAdoNetError,
                "Direction 4 is not supported");
  parameters->RemoveParameter(*out);
  EXPECT_EQ(parameters->IndexOfParameterName(u"out"), -1);
  parameters->InsertParameter(1, *out);
  EXPECT_EQ(parameters->IndexOfParameter(*parameters->GetParameterByName(u"OUT")), 1);
}

TEST_P(Wrappers, AStatementCountsOnlyItsOwnRows) {
  EXPECT_EQ(Execute("CREATE TABLE t (id INT, name TEXT)"), -1);
  EXPECT_EQ(Execute("/* first */ INSERT INTO t (id) VALUES (1), (2), (3);"), 3);
  EXPECT_EQ(Execute("CREATE INDEX i ON t (id)"), -1);
  EXPECT_EQ(Execute("WITH a AS (SELECT 1) SELECT * FROM a"), -1);
  EXPECT_EQ(Execute("DELETE FROM t WHERE id > 3"), 0);
  EXPECT_THROW(Execute("DELETE FROM t; SELECT 1"), EAdoNetError);

  const IAdoNetCommand update =
      Command("UPDATE t SET id = id + 10 WHERE id < 3 RETURNING id, id * 0.5 AS half");
  EXPECT_FALSE(update->ExecuteCommandReader2(SchemaOnlyWithKeyInfo)->ReadDataReader());
  EXPECT_EQ(Query("SELECT sum(id) FROM t"), Lines{"6"});
  const IAdoNetDataReader reader = update->ExecuteCommandReader2(KeyInfo);
  EXPECT_EQ(QueryFile("SELECT sum(id) FROM t"), "[(26,)]");
  EXPECT_EQ(reader->GetDataReaderRecordsAffected(), 2);
  EXPECT_EQ(ReadAll(reader), (Lines{"11|5.5", "12|6"}));
  // Rows that a change gives back are described by what they hold.
  EXPECT_EQ(ReadAll(reader->GetDataReaderSchemaTable()->CreateDataTableReader(), {u"ProviderType"}),
            (Lines{"11", "8"}));
}

TEST_P(Wrappers, TheSchemaTableDescribesAQueryThatHasNotRun) {
  Execute("CREATE TABLE t (stale)");
  Query("SELECT * FROM t");
  RunOnFile(
      "DROP TABLE t; CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "name VARCHAR(40) NOT NULL, price Decimal TEXT(30, 10), ratio Double(10), odd DbType24);"
      "INSERT INTO t (name) VALUES ('a')");
  const IAdoNetDataTable schema = Command("SELECT *, id * 1.5 AS x, :p AS p FROM t")
                                      ->ExecuteCommandReader2(SchemaOnlyWithKeyInfo)
                                      ->GetDataReaderSchemaTable();
  EXPECT_EQ(
      ReadAll(schema->CreateDataTableReader(),
              {u"ColumnName", u"BaseTableName", u"ProviderType", u"ColumnSize", u"NumericPrecision",
               u"NumericScale", u"AllowDBNull", u"IsKey", u"IsAutoIncrement", u"IsReadOnly"}),
      (Lines{"id|t|12|0|null|null|1|1|1|0", "name|t|16|40|null|null|0|0|0|0",
             "price|t|7|0|30|10|1|0|0|0", "ratio|t|8|0|null|null|1|0|0|0",
             "odd|t|24|0|null|null|1|0|0|0", "x|null|8|0|null|null|1|0|0|1",
             "p|null|16|0|null|null|1|0|0|1"}));

  const IAdoNetColumnCollection columns = schema->GetDataTableColumns();
  EXPECT_EQ(columns->IndexOfColumnName(u"IsRowVersion"), -1);
  EXPECT_EQ(columns->GetColumnByName(u"IsRowVersion"), nullptr);
  EXPECT_EQ(
      ToUtf8(columns->GetColumnByIndex(columns->IndexOfColumnName(u"iskey"))->GetColumnName()),
      "IsKey");

  // Nor do the rows of a run decide what a query's expressions are.
  const IAdoNetCommand query = Command("SELECT :p AS p");
  Add(query, u"p")->SetParameterAsInt32(5);
  const IAdoNetDataReader run = query->ExecuteCommandReader2(KeyInfo);
  EXPECT_EQ(ReadAll(run->GetDataReaderSchemaTable()->CreateDataTableReader(), {u"ProviderType"}),
            Lines{"16"});
  EXPECT_EQ(ReadAll(run), Lines{"5"});

  // A query that runs without being described first sees the tables as they are now, too.
  RunOnFile("ALTER TABLE t ADD COLUMN extra Int16");
  EXPECT_EQ(Command("SELECT * FROM t")->ExecuteCommandReader2(KeyInfo)->GetDataReaderFieldCount(),
            6);

  // A table's name is never read as SQL.
  const IAdoNetCommand table = Command("t");
  table->SetCommandType(TAdoNetCommandType::TableDirect);
  for (const char16_t* name : {u"t", u"main.t", u"\"main\".\"t\""}) {
    table->SetCommandText(name);
    EXPECT_EQ(table->ExecuteCommandReader2(SchemaOnlyWithKeyInfo)->GetDataReaderFieldCount(), 6);
  }
  for (const char16_t* name : {u"main.t LIMIT 0", u"main.\"t", u"main.", u"\"t\" x"}) {
    table->SetCommandText(name);
    EXPECT_RAISES(table->ExecuteCommandReader2(KeyInfo), EAdoNetError,
                  "no such table: " + ToUtf8(name));
  }
}

// A text that was compiled before is compiled again when the tables change, whoever changed them.
TEST_P(Wrappers, ATextRunAgainSeesTheTablesAsTheyAreNow) {
  Execute("CREATE TABLE t (a INT)");
  const auto columns = [&] {
    const IAdoNetCommand command = Command("SELECT * FROM t");
    const int32_t described = command->ExecuteCommandReader2(SchemaOnly)->GetDataReaderFieldCount();
    EXPECT_EQ(command->ExecuteCommandReader()->GetDataReaderFieldCount(), described);
    return described;
  };
  EXPECT_EQ(columns(), 1);
  IAdoNetTransaction transaction = connection_->BeginTransaction();
  Execute("ALTER TABLE t ADD COLUMN b INT");
  EXPECT_EQ(columns(), 2);
  transaction->RollbackTransaction();
  EXPECT_EQ(columns(), 1);
  RunOnFile("ALTER TABLE t ADD COLUMN c INT DEFAULT 7");
  EXPECT_EQ(columns(), 2);

  // Rows that a change gives back are described after the run, which compiled it again.
  const auto returned = [&] {
    return Command("INSERT INTO t (a) VALUES (0) RETURNING *")
        ->ExecuteCommandReader()
        ->GetDataReaderFieldCount();
  };
  EXPECT_EQ(returned(), 2);
  RunOnFile("ALTER TABLE t ADD COLUMN d INT; DELETE FROM t");
  EXPECT_EQ(returned(), 3);
  RunOnFile("ALTER TABLE t DROP COLUMN d; DELETE FROM t");
  EXPECT_EQ(columns(), 2);

  const std::string insert = "INSERT INTO t VALUES (1, 2)";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Execute(insert), 1);
  RunOnFile("DROP TABLE t; CREATE TABLE t (b, a)");
  EXPECT_EQ(Execute(insert), 1);
  EXPECT_EQ(Query("SELECT a, b FROM t"), Lines{"2|1"});
  RunOnFile("DROP TABLE t");
  EXPECT_RAISES(Execute(insert), EAdoNetError, "no such table: t");
  EXPECT_RAISES(Query("SELECT a, b FROM t"), EAdoNetError, "no such table: t");
}

// The same for the tables of an attached file, and for a rollback written in SQL.
TEST_P(Wrappers, ATextRunAgainSeesAttachedTablesAndRollbacksInSQL) {
  const auto columns = [&](std::string_view sql) {
    const int32_t described =
        Command(sql)->ExecuteCommandReader2(SchemaOnly)->GetDataReaderFieldCount();
    EXPECT_EQ(Command(sql)->ExecuteCommandReader()->GetDataReaderFieldCount(), described);
    return described;
  };
  const std::string other = folder_ / "other.db";
  const std::string attach = "ATTACH '" + other + "' AS aux;";
  RunOnFile(attach +
            "CREATE TABLE aux.u (a INT, b INT, c INT); INSERT INTO aux.u VALUES (1, 2, 3)");
  Execute("ATTACH '" + other + "' AS aux");
  EXPECT_EQ(columns("SELECT * FROM u"), 3);
  RunOnFile(attach +
            "DROP TABLE aux.u; CREATE TABLE aux.u (p TEXT); INSERT INTO aux.u VALUES ('x')");
  EXPECT_EQ(columns("SELECT * FROM u"), 1);
  EXPECT_EQ(Query("SELECT * FROM u"), Lines{"x"});

  const std::string third = folder_ / "third.db";
  RunOnFile("ATTACH '" + third + "' AS aux; CREATE TABLE aux.u (m INT, n INT)");
  Execute("DETACH aux");
  Execute("ATTACH '" + third + "' AS aux");
  EXPECT_EQ(columns("SELECT * FROM u"), 2);

  // A text compiled inside the transaction, but not described there.
  Execute("CREATE TABLE t (a INT)");
  EXPECT_EQ(columns("SELECT * FROM t"), 1);
  Execute("BEGIN");
  Execute("ALTER TABLE t ADD COLUMN b INT");
  Command("SELECT * FROM t")->PrepareCommand();
  Execute("ROLLBACK");
  EXPECT_EQ(columns("SELECT * FROM t"), 1);
  Execute("SAVEPOINT s");
  Execute("ALTER TABLE t ADD COLUMN c INT");
  Command("SELECT * FROM t")->PrepareCommand();
  Execute("ROLLBACK TO s");
  EXPECT_EQ(columns("SELECT * FROM t"), 1);
  Execute("RELEASE s");

  // A command that runs again describes its rows again when the tables have changed.
  Execute("INSERT INTO t VALUES (1)");
  const IAdoNetCommand again = Command("SELECT * FROM t");
  EXPECT_EQ(ReadAll(again->ExecuteCommandReader()), Lines{"1"});
  EXPECT_EQ(ReadAll(again->ExecuteCommandReader()), Lines{"1"});
  RunOnFile("ALTER TABLE t ADD COLUMN b TEXT DEFAULT 'x'");
  EXPECT_EQ(ReadAll(again->ExecuteCommandReader()), Lines{"1|x"});
  const IAdoNetCommand attached = Command("SELECT * FROM u");
  EXPECT_EQ(ReadAll(attached->ExecuteCommandReader()), Lines{});
  Execute("INSERT INTO u VALUES (1, 2)");
  RunOnFile("ATTACH '" + third + "' AS aux; ALTER TABLE aux.u DROP COLUMN n");
  EXPECT_EQ(ReadAll(attached->ExecuteCommandReader()), Lines{"1"});
}

TEST_P(Wrappers, CollectionsListTablesColumnsAndKeys) {
  RunOnFile(
      "CREATE TABLE a_b (x INT, y VARCHAR(9) NOT NULL DEFAULT 'q', z NUMERIC(7,2) UNIQUE, "
      "PRIMARY KEY (y, x)); CREATE TABLE axb (p, q, FOREIGN KEY (p, q) REFERENCES a_b);"
      "CREATE VIEW v AS SELECT 1");
  EXPECT_EQ(Collection(u"Tables", {u""}, {u"TABLE_NAME", u"TABLE_TYPE"}),
            (Lines{"a_b|TABLE", "axb|TABLE", "v|VIEW"}));
  EXPECT_EQ(
      Collection(u"Columns", {u"a_b"},
                 {u"COLUMN_NAME", u"ORDINAL_POSITION", u"IS_NULLABLE", u"COLUMN_DEFAULT",
                  u"CHARACTER_MAXIMUM_LENGTH", u"NUMERIC_PRECISION", u"NUMERIC_SCALE"}),
      (Lines{"x|1|YES|null|null|null|null", "y|2|NO|'q'|9|null|null", "z|3|YES|null|null|7|2"}));
  EXPECT_EQ(Collection(u"Columns", {u"", u"q"}, {u"Table", u"Name"}), Lines{"axb|q"});
  EXPECT_EQ(Collection(u"UniqueKeys", {}, {u"CONSTRAINT_NAME", u"CONSTRAINT_TYPE"}),
            Lines{"UQ_a_b_z|UNIQUE"});
  EXPECT_EQ(Collection(u"PrimaryKeyColumns", {u"a_b", u"PK_a_b"}, {u"COLUMN_NAME"}),
            (Lines{"y", "x"}));
  EXPECT_EQ(Collection(u"ForeignKeyColumns", {}, {u"CONSTRAINT_NAME", u"COLUMN_NAME"}),
            (Lines{"FK_axb_p_q|p", "FK_axb_p_q|q"}));
  EXPECT_EQ(Collection(u"ProcedureParameters", {u"p", u"q"}, {u"Procedure"}), Lines{});
  EXPECT_THROW(Collection(u"Planets", {}, {}), EAdoNetError);
  EXPECT_EQ(ReadAll(connection_->GetConnectionSchema()->CreateDataTableReader()).size(), 10U);

  const IAdoNetDataTable tables = connection_->GetConnectionSchema2(u"Tables");
  tables->ApplyDataTableFilter(u"Name", u"a\\_%");
  EXPECT_EQ(ReadAll(tables->CreateDataTableReader(), {u"Name"}), Lines{"a_b"});
}

TEST_P(Wrappers, OnlyACommittedTransactionReachesTheFile) {
  Execute("CREATE TABLE t (id)");
  const auto insert = [&](int id) {
    IAdoNetTransaction transaction =
        connection_->BeginTransaction2(TAdoNetIsolationLevel::anilSnapshot);
    Execute("INSERT INTO t VALUES (" + std::to_string(id) + ")");
    return transaction;
  };
  insert(1)->RollbackTransaction();
  insert(2);
  IAdoNetTransaction committed = insert(3);
  committed->CommitTransaction();
  const IAdoNetTransaction open = insert(4);
  committed.reset();
  const IAdoNetDataReader unread = Command("SELECT * FROM t")->ExecuteCommandReader();
  EXPECT_EQ(Query("SELECT * FROM t"), (Lines{"3", "4"}));

  connection_->CloseConnection();
  connection_->CloseConnection();
  EXPECT_RAISES(open->CommitTransaction(), EAdoNetError, "The connection is not open");
  EXPECT_EQ(QueryFile("DELETE FROM t RETURNING id"), "[(3,)]");  // No lock is left either.
  unread->CloseDataReader();
}

TEST_P(Wrappers, AConnectionNeedsAServerAndTheRightSecret) {
  EXPECT_RAISES(Connect("Server="), EAdoNetError, "The server is not specified");
  EXPECT_RAISES(Connect("User Id=a;Password=\"wrong\""), EAdoNetError, "Authentication failed");
  EXPECT_RAISES(Connect("Refresh Token=wrong"), EAdoNetError, "Authentication failed");
  EXPECT_RAISES(Connect("Pooling=1"), EAdoNetError, "Unknown connection key \"Pooling\"");
  EXPECT_RAISES(Connect("Password=\"a"), EAdoNetError, "The connection string is malformed");
  EXPECT_EQ(
      Connect(R"(Password="a"";Password=wrong;";Connection Timeout=7)")->GetConnectionTimeout(), 7);

  connection_->PingConnection();
  std::filesystem::remove(DatabasePath());
  EXPECT_THROW(connection_->PingConnection(), EAdoNetError);
}

TEST_P(Wrappers, AStatusBecomesItsError) {
  EXPECT_RAISES(Query("SELECT \"größe\""), EAdoNetError, "no such column: größe");
  engine_.Fail("PingConnection", "");
  EXPECT_RAISES(connection_->PingConnection(), EAdoNetError, "");
  engine_.Fail("PingConnection", nullptr, 1, -7);
  connection_->PingConnection();
  EXPECT_RAISES(connection_->PingConnection(), EAdoNetError, "Unknown error");
  engine_.Fail("PingConnection", "a warning", 0, 1);
  connection_->PingConnection();

  engine_.Fail("PingConnection", "not shown", 0, kEngineInvalidHandle);
  try {
    connection_->PingConnection();
    ADD_FAILURE();
  } catch (const Exception& error) {
    EXPECT_EQ(error.ClassName() + ": " + error.Message(), "Exception: Invlid handle");
  }
}

TEST_P(Wrappers, SuccessWithANullHandleIsEmptyUnlessTheObjectIsNeeded) {
  for (const char* entry :
       {"GetConnectionString", "GetConnectionSchema", "CreateConnectionCommand"}) {
    engine_.Fail(entry, nullptr, 0, kEngineSuccess);
  }
  EXPECT_TRUE(connection_->GetConnectionString().empty());
  EXPECT_EQ(connection_->GetConnectionSchema(), nullptr);
  EXPECT_RAISES(connection_->CreateConnectionCommand(), EAdoNetError, "Unknown error");
}

TEST_P(Wrappers, ObjectsOutliveThoseThatMadeThem) {
  EXPECT_TRUE(Command("SELECT 1")->ExecuteCommandScalar());
  IAdoNetDataReader reader = Command("VALUES (1), (2)")->ExecuteCommandReader();
  connection_.reset();
  ASSERT_TRUE(reader->ReadDataReader() && reader->ReadDataReader());
  const IAdoNetDataRecord record = std::exchange(reader, nullptr)->CurrentDataReaderRecord();
  EXPECT_EQ(record->GetFieldAsInt32(0), 2);
}

TEST_P(Wrappers, AnotherThreadMayPingAndCloseWhileRowsAreRead) {
  const IAdoNetDataReader endless =
      Command("WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n")
          ->ExecuteCommandReader();
  const std::jthread validator([&] {
    for (int i = 0; i < 200; ++i) {
      connection_->PingConnection();
      EXPECT_EQ(ToUtf8(connection_->GetConnectionDatabase()), "main");
    }
    connection_->CloseConnection();
  });
  const auto read_on = [&] {
    for (int64_t i = 1; endless->ReadDataReader(); ++i) {
      ASSERT_EQ(ToUtf8(endless->CurrentDataReaderRecord()->GetFieldAsString(0)), std::to_string(i));
    }
  };
  EXPECT_RAISES(read_on(), EAdoNetError, "The connection is not open");
}

class FlatEntries : public EngineTest {};

TEST_F(FlatEntries, AStaleHandleIsRefusedEvenWhenItsPlaceIsTakenAgain) {
  TAdoNetFactoryLoader loader(kEngineFile, kHostFxrEngine);
  const auto library = TSharedLibrary::Load(loader.GetEngineDirectory() + kEngineFile).value();
  const TEngineEntries entries = BindEntryPoints([&](std::string_view group, const char* name) {
    void* function = nullptr;
    library.Find<decltype(standin_find_entry)>("standin_find_entry")(group.data(), name, &function);
    return function;
  });

  const IAdoNetProviderFactory factory = loader.GetFactory();
  const EngineHandle stale = factory->CreateConnection()->GetHandle();
  const IAdoNetConnection successor = factory->CreateConnection();
  EXPECT_EQ(engine_.Calls("Release"), Lines{"ReleaseConnection()"});
  int unrelated = 0;
  for (EngineHandle handle :
       {stale, factory->GetHandle(), EngineHandle(), EngineHandle(&unrelated)}) {
    EXPECT_EQ(entries.CloseConnection(handle), kEngineInvalidHandle);
  }
  EXPECT_EQ(entries.CloseConnection(successor->GetHandle()), kEngineSuccess);
}

TEST(Restrictions, AreACountThenEachTextAfterItsLength) {
  EXPECT_EQ(ToHex(EncodeRestrictions({})), "00000000");
  EXPECT_EQ(ToHex(EncodeRestrictions(Names{u"a", u""})), "0200000001000000610000000000");
}

}  // namespace
}  // namespace tazmir::test
