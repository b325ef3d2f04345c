#include <filesystem>

#include "engine/dynamics/application.h"
#include "engine/dynamics/connection_string.h"
#include "engine/host/errors.h"
#include "engine/provider_fixture.h"

namespace tazmir::test {
namespace {

TConnectionStringOwner OwnerOf(TCRConnection& connection) {
  return {[&](int id) { return connection.GetProp(id); },
          [&](int id, const Variant& value) { connection.SetProp(id, value); }};
}

class Connection : public ProviderTest {
 protected:
  // What the engine is given for the user's keys, after the server.
  std::string SentFor(const std::string& keys) {
    connection_.Disconnect();
    builder_.SetConnectionString("Host=" + DatabasePath() + ";" + keys);
    connection_.Connect();
    const std::string sent = engine_.LastArguments("SetConnectionString");
    const std::string server = "Server=" + DatabasePath();
    EXPECT_TRUE(sent.starts_with(server)) << sent;
    return sent.substr(server.size());
  }

  TDynamicsConnectionStringBuilder builder_{OwnerOf(connection_)};
};

TEST_F(Connection, EngineGetsTheKeysOfTheChosenAuthentication) {
  const std::string id(kDefaultOAuthApplication.ClientId);
  const std::string secret(kDefaultOAuthApplication.ClientSecret);
  const std::string oauth = ";Authentication Type=RefreshToken;Refresh Token=t;ClientId=";
  const std::pair<std::string, std::string> cases[] = {
      {"UID=ann;PWD=pw;RefreshToken=t", ";User Id=ann;Password=pw;Connection Timeout=60"},
      {"Auth=Basic;User=ann;ConnectTimeout=0", ";User Id=ann"},
      {"PWD=pw;RefreshToken=t;Auth=OAuth;ConnectTimeout=0", oauth + id + ";ClientSecret=" + secret},
      {"Authentication=atOAuth;Refresh Token=t;Application Id=i;Client Secret=s;ConnectTimeout=0",
       oauth + "i;ClientSecret=s"},
      {"UTCDates=True;ProxyPWD=p;ProxyUID=\"a;b\";ProxyPort=8;ProxyHost=h;ConnectTimeout=5",
       ";Proxy Host=h;Proxy Port=8;Proxy User=\"a;b\";Proxy Password=p;Connection Timeout=5;"
       "UTC Dates=True"},
  };
  for (const auto& [keys, sent] : cases) EXPECT_EQ(SentFor(keys), sent);
  EXPECT_RAISES(SentFor("Port=1"), EConnectionStringError,
                "Connection parameter name is unknown: Port");
}

TEST_F(Connection, NoPasswordCanAddAKeyOrLoseACharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {R"("x";Server="y")", R"("""x"";Server=""y""")"},
      {R"("wrong")", R"("""wrong""")"},
      {" wrong ", "\" wrong \""},
      {"O'Brien", "\"O'Brien\""},
      {"a=b", "\"a=b\""},
      {"pä€", "pä€"},
  };
  for (const auto& [password, written] : cases) {
    EXPECT_EQ(SentFor("ConnectTimeout=0;PWD=" + QuoteValue(password)), ";Password=" + written);
  }
}

TEST_F(Connection, CacheSettingBecomesALifeTime) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "86400"},
      {"CacheMetadata=False", "0"},
      {"CacheMetadata=Hour", "3600"},
      {"Cache Metadata=cmMonth", "2592000"},
      {"CacheMetadata=true", "2147483647"},
  };
  for (const auto& [keys, seconds] : cases) {
    SentFor(keys);
    EXPECT_EQ(engine_.LastArguments("SetMetadataCacheLifeTime"), seconds) << keys;
  }
}

TEST_F(Connection, BuilderKnowsWhichKeysAreSecret) {
  Texts secret;
  for (const TConnectionStringParam& param : builder_.Params()) {
    if (param.IsSecret) secret.emplace_back(param.Name);
  }
  EXPECT_EQ(secret, (Texts{"Password", "Proxy Password", "Refresh Token", "Client Secret"}));
}

TEST(NeutralBuilder, PassesUnknownKeysOnToTheEngine) {
  TAdoNetConnection connection;
  TAdoNetConnectionStringBuilder builder(OwnerOf(connection));
  builder.SetConnectionString("Foo=1;ProviderAssembly=a.dll;Key=\"x;y\"");
  EXPECT_EQ(connection.BuildConnectionString(), "Connection Timeout=15;Foo=1;Key=\"x;y\"");
  EXPECT_EQ(builder.GetConnectionString(), "ProviderAssembly=a.dll;Foo=1;Key=\"x;y\"");
  EXPECT_EQ(builder.GetParamNames(), "ProviderAssembly;Foo;Key");
  EXPECT_RAISES(connection.Connect(), Exception,
                "The TAdoNetConnection.GetFactoryLoader function must be overriden");
}

TEST_F(Connection, FailureToOpenOrCloseLeavesItClosed) {
  connection_.Password = "wrong";
  engine_.Fail("CloseConnection", "unheard");
  EXPECT_RAISES(connection_.Connect(), EAdoNetError, "Authentication failed");
  EXPECT_FALSE(connection_.GetConnected());
  EXPECT_EQ(SpareHandles(), 0);
  EXPECT_RAISES(connection_.Ping(), Exception, "Connection is not connected");

  connection_.Password = "right";
  connection_.Connect();
  connection_.Connect();
  EXPECT_EQ(engine_.Calls("OpenConnection").size(), 2u);

  engine_.Fail("CloseConnection", "stuck");
  EXPECT_RAISES(connection_.Disconnect(), EAdoNetError, "stuck");
  EXPECT_FALSE(connection_.GetConnected());
  EXPECT_EQ(SpareHandles(), 0);
}

TEST_F(Connection, IsInvalidOnceAPingFails) {
  Start("CREATE TABLE t(a)");
  EXPECT_TRUE(connection_.CheckIsValid());
  std::filesystem::remove(DatabasePath());
  EXPECT_FALSE(connection_.CheckIsValid());
  EXPECT_FALSE(connection_.CheckIsValid());
  EXPECT_EQ(engine_.Calls("PingConnection").size(), 2u);
}

TEST_F(Connection, OnlyAnotherProviderAssemblyDisconnects) {
  connection_.SetProp(prProviderAssembly, "a.dll");
  connection_.Connect();
  connection_.SetProp(prProviderAssembly, " a.dll\n");
  EXPECT_TRUE(connection_.GetConnected());
  connection_.SetProp(prProviderAssembly, "b.dll");
  EXPECT_FALSE(connection_.GetConnected());
}

TEST_F(Connection, SharedSessionAndItsTransactionOutliveTheBorrower) {
  Start("CREATE TABLE t(a)");
  connection_.GetInternalTransaction().StartTransaction();
  {
    TDynamicsConnection borrower;
    borrower.AssignConnect(&connection_);
    EXPECT_FALSE(borrower.OwnSession());
    borrower.ExecSQL("INSERT INTO t VALUES (1)");
    borrower.GetInternalTransaction().Rollback();
  }
  connection_.GetInternalTransaction().Commit();
  EXPECT_EQ(QueryFile("SELECT a FROM t"), "[(1,)]");
}

TEST_F(Connection, TransactionStaysActiveUntilTheEngineEndsIt) {
  Start("CREATE TABLE t(a)");
  TCRTransaction& transaction = connection_.GetInternalTransaction();
  transaction.StartTransaction();
  Run("INSERT INTO t VALUES (1)");
  engine_.Fail("CommitTransaction", "refused");
  EXPECT_RAISES(transaction.Commit(), EAdoNetError, "refused");
  transaction.Rollback();
  EXPECT_EQ(QueryFile("SELECT a FROM t"), "[]");
  EXPECT_EQ(SpareHandles(), 0);
  EXPECT_RAISES(transaction.Commit(), Exception, "Can't perform operation on inactive transaction");
}

TEST_F(Connection, TransactionNeedsASessionAndALevelThatTheEngineHas) {
  using enum TCRIsolationLevel;
  TCRTransaction& transaction = connection_.GetInternalTransaction();
  EXPECT_RAISES(transaction.StartTransaction(), Exception,
                "One of the connections in the transaction is not active");

  connection_.Connect();
  for (const auto& [level, number] : {std::pair{ilReadCommitted, "4096"},
                                      {ilReadUnCommitted, "256"},
                                      {ilRepeatableRead, "65536"},
                                      {ilSnapshot, "16777216"}}) {
    transaction.IsolationLevel = level;
    transaction.StartTransaction();
    transaction.Commit();
    EXPECT_EQ(engine_.LastArguments("BeginTransaction2"), number);
  }
  transaction.IsolationLevel = ilIsolated;
  EXPECT_RAISES(transaction.StartTransaction(), Exception,
                "Unsupported transaction isolation level");
  EXPECT_FALSE(transaction.GetInTransaction());
}

}  // namespace
}  // namespace tazmir::test
