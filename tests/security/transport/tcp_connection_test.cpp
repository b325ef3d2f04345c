/*
 * Checks how a connection wraps a transport: it refuses a null one, borrows one passed by
 * reference, or makes its own. Handlers write to a log or a counter, so the order and number of
 * notifications can be compared after the closes.
 */
#include "security/transport/tcp_connection.h"

#include "fixtures.h"
#include "support/security_errors.h"

namespace tazmir::test {
namespace {

TEST(TcpConnection, NeedsATransport) {
  EXPECT_VX_ERROR(TVxTCPConnection(nullptr), TVxErrorCode::seInvalidInputArgs);
}

TEST(TcpConnection, NotifiesItsOwnHandlerAndThenThePreviousOne) {
  std::string log;
  TCRVioTcp vio;
  vio.SetOnClose([&](TCRVio&) { log += "previous;"; });
  TVxTCPConnection connection(vio);
  connection.SetOnDisconnected([&](TVxTCPConnection&) {
    log += "own;";
    throw Exception("ignored");
  });
  connection.Close();
  connection.Close();
  EXPECT_EQ(log, "own;previous;");
}

TEST(TcpConnection, BorrowersLeaveTheTransportOpenAndAreNotCalledAfterwards) {
  int calls = 0;
  TCRVioTcp vio;
  const TcpStream peer = ConnectToPeer(vio);
  const TVioEvent previous = [&](TCRVio&) { ++calls; };
  vio.SetOnClose(previous);
  // The temporary connection ends with this statement, so the next line sees whether its end put
  // the earlier handler back.
  EXPECT_TRUE(TVxTCPConnection(vio).GetConnected());
  EXPECT_EQ(vio.GetOnClose(), previous);

  auto first = std::make_unique<TVxTCPConnection>(vio);
  first->SetOnDisconnected([](TVxTCPConnection&) { ADD_FAILURE() << "called after its end"; });
  const TVxTCPConnection second(vio);
  first.reset();
  EXPECT_TRUE(vio.GetConnected());
  vio.Close();
  EXPECT_EQ(calls, 1);
}

TEST(TcpConnection, HandlerMayDropTheLastReference) {
  for (const bool through_transport : {false, true}) {
    auto connection = std::make_shared<TVxTCPConnection>();
    connection->SetOnDisconnected([&](TVxTCPConnection& sender) {
      // This drops the sole shared pointer while the handler is still running. The connection must
      // keep itself alive until the handler returns, since sender is used on the next line.
      connection.reset();
      EXPECT_TRUE(sender.GetIsClosed());
    });
    through_transport ? connection->GetVio().Close() : connection->Close();
    EXPECT_FALSE(connection);
  }
}

}  // namespace
}  // namespace tazmir::test
