/*
 * Checks a connection's numbered properties and what it does when the server is lost. In the loss
 * tests the handler answers whether to retry, and the connection keeps reconnecting until it
 * succeeds, which ends in EFailOver here, or the handler declines.
 */
#include "dataaccess/provider/connection.h"

#include "support/raises.h"
#include "support/sqlite_provider/sqlite_provider.h"

namespace tazmir {
namespace {

constexpr const char* kUnreachable = "/absent/folder/database";

TEST(Connection, TakesPropertiesById) {
  test::TSQLiteConnection connection;
  connection.SetProp(58, "8080");
  connection.SetProp(82, u"sëcret");
  // Only the low byte is kept: 260 reads back as 4.
  connection.SetProp(22, 256 + 4);
  connection.SetProp(16, true);
  EXPECT_EQ(connection.ProxyOptions.Port, 8080);
  EXPECT_EQ(connection.SshOptions.ClientKeyPassword, "sëcret");
  EXPECT_EQ(connection.GetProp(22), Variant(int64_t{4}));
  EXPECT_THROW(connection.SetProp(58, "x"), EVariantError);
  EXPECT_RAISES(connection.GetProp(16), Exception,
                "Internal error in TCRConnection.GetProp.\r\nInvalid Prop: 16");

  test::TSQLiteConnection copy;
  copy.Assign(connection);
  EXPECT_EQ(copy.GetProp(58), Variant(8080));
  EXPECT_EQ(copy.IsolationLevel, TCRIsolationLevel::ilReadCommitted);
}

TEST(Connection, FailsOverOnceTheServerIsBack) {
  test::TSQLiteConnection connection;
  connection.Server = kUnreachable;
  connection.OnConnectionLost = [&](const Exception& error, int, int attempt,
                                    TConnectionLostAnswer& answer) {
    EXPECT_EQ(answer.Retry, attempt > 0);
    // A loss reported from inside the handler must return without starting a second round of
    // retries.
    connection.DoConnectionLost(error, 0);
    // The server is reachable from attempt 2 on, so the exception carries that answer's
    // FailOverKind, 2.
    if (attempt == 2) connection.Server.clear();
    answer = {.Retry = true, .FailOver = true, .FailOverKind = static_cast<uint8_t>(attempt)};
  };
  try {
    connection.DoConnectionLost(Exception("lost"), 0);
    FAIL();
  } catch (const EFailOver& fail_over) {
    EXPECT_EQ(fail_over.FailOverKind, 2);
  }
  EXPECT_TRUE(connection.GetConnected());
}

TEST(Connection, ReportsGivingUp) {
  test::TSQLiteConnection connection;
  connection.Connect();
  connection.Server = kUnreachable;
  int reports = 0;
  connection.OnConnectionLost = [](auto&, int, int attempt, auto& answer) {
    answer.Retry = attempt == 0;
  };
  // Adds 1 only if the connection still counts as connected during the event; it is dropped
  // afterwards.
  connection.OnReconnectFailed = [&] { reports += connection.GetConnected(); };
  connection.DoConnectionLost(Exception("lost"), 0);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(connection.GetConnected());
}

}  // namespace
}  // namespace tazmir
