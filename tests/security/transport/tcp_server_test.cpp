/*
 * Runs a TCP server on the loopback address against real client sockets and checks its events,
 * limits and shutdown. The fixture opens the server and reads back the port that clients then
 * connect to. Handlers run inside the server while the test body drives the clients, so events, a
 * latch and blocking reads keep the two in step. A read that ends with nothing is the usual sign
 * that the server has closed that connection.
 */
#include "security/transport/server/tcp_server.h"

#include <latch>

#include "fixtures.h"
#include "runtime/utility.h"
#include "support/security_errors.h"

namespace tazmir::test {
namespace {

using Server = TVxCustomTCPServer;

void Echo(const IVxTCPConnection& connection) {
  TBytes buffer(100);
  // A count of zero ends the loop, so the handler stays in here until the client stops writing or
  // the connection is closed.
  while (const size_t count = connection->ReadNoWait(buffer)) {
    connection->Write(ByteView(buffer).first(count));
  }
}

bool Echoes(TcpStream& client) {
  client.Write("ping");
  return client.Read(4) == "ping";
}

class TcpServer : public testing::Test {
 protected:
  TcpServer() {
    // The space and the tab must be trimmed: a later test copies these settings and expects the
    // bare loopback address.
    server_.SetBindAddress(" 127.0.0.1\t");
    server_.AfterDeactivate = [this](Server&) { deactivated_.SetEvent(); };
  }
  ~TcpServer() override { server_.Close(); }

  void Open(const TVxTCPServerOptions& options = {}) {
    server_.SetOptions(options);
    server_.Open();
    port_ = server_.LocalPort();
  }
  TcpStream Connect() const { return TcpStream::ConnectTo(port_); }

  int port_ = 0;
  std::string log_;
  TEvent deactivated_;
  // Declared last and so destroyed first, while the log and the event that its handlers use still
  // exist.
  TVxTCPServer server_;
};

TEST_F(TcpServer, FiresItsEventsInOrderOnEveryRun) {
  const auto note = [this](const char* name) { return [=, this](Server&) { log_ += name; }; };
  TEvent running;
  server_.BeforeActivate = note("activate;");
  server_.BeforeBind = note("bind;");
  // This event is tracked by a flag and kept out of the log, so the expected order says nothing
  // about where it falls among the others.
  server_.BeforeListenerRun = [&](Server&) { running.SetEvent(); };
  server_.AfterActivate = note("active;");
  server_.BeforeDeactivate = note("deactivate;");
  server_.AfterListenerEnd = note("end;");
  server_.AfterDeactivate = note("inactive;");
  server_.OnError = [](Server&, const std::exception& error) { ADD_FAILURE() << error.what(); };
  for (int run = 0; run < 20; ++run) {
    log_.clear();
    running.ResetEvent();
    Open();
    // Opening an active server must do nothing; a second activation would show up in the log.
    server_.Open();
    server_.Close();
    EXPECT_EQ(log_, "activate;bind;active;deactivate;end;inactive;");
    EXPECT_TRUE(running.IsSet());
    EXPECT_FALSE(server_.GetActive());
  }
}

TEST_F(TcpServer, SettingsAreFixedWhileActiveAndATakenPortRaises) {
  Open();
  // Setting the port to the value it already has passes even while active, whereas the different
  // value on the next line raises.
  server_.SetPort(0);
  EXPECT_VX_ERROR(server_.SetPort(1), TVxErrorCode::seServerOpened);
  EXPECT_VX_ERROR(server_.SetOptions({.MaxStartups = 1}), TVxErrorCode::seServerOpened);

  TVxTCPServer other;
  EXPECT_VX_ERROR(server_.Assign(other), TVxErrorCode::seServerOpened);
  other.Assign(server_);
  EXPECT_EQ(other.BindAddress(), kLoopback);
  // The copied address together with the port that server_ holds makes the bind fail, so Open must
  // raise before AfterActivate fires.
  other.SetPort(port_);
  other.AfterActivate = [](Server&) { ADD_FAILURE() << "activated"; };
  EXPECT_THROW(other.Open(), SocketException);
  EXPECT_FALSE(other.GetActive());
}

TEST_F(TcpServer, KeepsConnectionsUpToTheLimitUnlessTheHandlerOverrules) {
  // The client's first byte picks the behaviour: "." accepts the server's decision, "+" overrules
  // a refusal, and "!" throws. On entry cancel is already true when the limit is reached, and the
  // answer reports that value as it was before any change.
  server_.OnAcceptConnection = [&](Server&, const IVxTCPConnection& connection, bool& cancel) {
    const std::string wish = ReadText(connection->GetVio(), 1);
    const bool at_limit = cancel;
    if (wish == "+") cancel = false;
    connection->Write(AsBytes(at_limit ? "full" : "free"));
    if (wish == "!") throw Exception("handler failed");
  };
  server_.OnError = [&](Server&, const std::exception& error) { log_ += error.what(); };
  Open({.MaxOpenedConnections = 1});
  const auto visit = [&](const char* wish, const char* answer) {
    TcpStream client = Connect();
    client.Write(wish);
    EXPECT_EQ(client.Read(4), answer);
    return client;
  };

  TcpStream first = visit(".", "free");
  // One connection is open and the limit is 1, so the answer is "full". The exception goes to
  // OnError and the client is dropped, while the "+" client below is kept as the second
  // connection, giving indexes 0 and 1.
  EXPECT_EQ(visit("!", "full").ReadToEnd(), "");
  const TcpStream forced = visit("+", "full");
  EXPECT_EQ(log_, "handler failed");
  EXPECT_EQ(server_.GetConnectionCount(), 2);
  EXPECT_THROW((void)server_.GetConnection(2), EListError);

  server_.GetConnection(0)->Close();
  EXPECT_EQ(first.ReadToEnd(), "");
  // Closing the first connection took it off the list, so index 0 is now the forced one. With both
  // gone the count is below the limit again and the next client gets "free".
  server_.GetConnection(0)->GetVio().Close();
  TcpStream last = visit(".", "free");
  server_.Close();
  EXPECT_EQ(last.ReadToEnd(), "");
  EXPECT_EQ(server_.GetConnectionCount(), 0);
}

TEST_F(TcpServer, BurstOfClientsDoesNotPassMaxStartups) {
  TEvent all_queued;
  // Holds the listener back until all 20 clients are connected and waiting in the backlog, so that
  // it meets them as one burst.
  server_.BeforeListenerRun = [&](Server&) { all_queued.WaitFor(); };
  server_.OnProcessConnection = [](Server&, const IVxTCPConnection& connection) {
    Echo(connection);
    // An exception from this handler must not reach OnError, unlike one from OnAcceptConnection.
    throw Exception("dropped");
  };
  server_.OnError = [](Server&, const std::exception& error) { ADD_FAILURE() << error.what(); };
  Open({.ListenBacklog = 64, .MaxStartups = 3});

  std::vector<TcpStream> clients;
  for (int i = 0; i < 20; ++i) clients.push_back(Connect());
  all_queued.SetEvent();
  // With three places, clients 0 to 2 are echoed and the other 17 are dropped. The handlers of the
  // first three stay in Echo and keep their places occupied.
  for (size_t i = 0; i < clients.size(); ++i) EXPECT_EQ(Echoes(clients[i]), i < 3) << i;

  // Ending the writing side makes the server's read return zero, so that handler finishes. Reading
  // to the end waits for the server to close the connection, after which a place is free for the
  // next client.
  clients[0].EndWriting();
  clients[0].ReadToEnd();
  TcpStream next = Connect();
  EXPECT_TRUE(Echoes(next));
}

TEST_F(TcpServer, StopsItselfAndClosesEveryConnection) {
  Open({.MaxAcceptedConnections = 2});
  TcpStream first = Connect(), second = Connect();
  EXPECT_EQ(first.ReadToEnd() + second.ReadToEnd(), "");
  // The event may arrive while GetActive is still true. The loop that follows waits for that as
  // well, because Open on an active server would do nothing.
  deactivated_.WaitFor();
  while (server_.GetActive()) std::this_thread::yield();

  deactivated_.ResetEvent();
  // The second run stops without any client, because the check asks for the end as soon as it is
  // called.
  server_.OnCheckIfStopListen = [](Server&, bool& need_stop) { need_stop = true; };
  Open();
  deactivated_.WaitFor();
}

TEST_F(TcpServer, HandlersMayCloseIt) {
  server_.OnAcceptConnection = [](Server& server, const IVxTCPConnection&, bool&) {
    server.Close();
  };
  Open();
  EXPECT_EQ(Connect().ReadToEnd(), "");
  // Completes the first run before the event is reset, so that a late signal from it cannot
  // satisfy the wait at the end.
  server_.Close();

  deactivated_.ResetEvent();
  server_.OnAcceptConnection = nullptr;
  server_.OnProcessConnection = [](Server& server, const IVxTCPConnection&) { server.Close(); };
  Open();
  EXPECT_EQ(Connect().ReadToEnd(), "");
  deactivated_.WaitFor();
}

TEST(TcpServerEnd, DestructionInMidBurstWaitsForEveryHandler) {
  constexpr int kClients = 16;
  std::atomic<int> running = 0;
  std::latch served(kClients);
  auto server = std::make_unique<TVxTCPServer>();
  server->SetBindAddress(kLoopback);
  server->SetOptions({.ListenBacklog = 64});
  server->OnProcessConnection = [&](Server&, const IVxTCPConnection& connection) {
    ++running;
    // Counts down on exceptions too, so running is the number of handlers that have not yet left.
    const ScopeExit leave([&] { --running; });
    Echo(connection);
  };
  server->Open();

  std::vector<TThread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, port = server->LocalPort()] {
      TcpStream lasting = TcpStream::ConnectTo(port);
      EXPECT_TRUE(Echoes(lasting));
      served.count_down();
      // Short connections keep arriving while the server is being destroyed, until the lasting one
      // stops echoing or three rounds are done.
      for (int round = 0; round < 3 && Echoes(lasting); ++round) {
        TcpStream brief = TcpStream::ConnectTo(port);  // Raises once the port is gone.
        brief.Write("x");
      }
      EXPECT_EQ(lasting.ReadToEnd(), "");
    });
  }
  // From here on all 16 lasting connections have a handler inside Echo. The destructor has to
  // close them and wait, since the counter is checked right after it with no further delay.
  served.wait();
  server.reset();
  EXPECT_EQ(running, 0);
}

}  // namespace
}  // namespace tazmir::test
