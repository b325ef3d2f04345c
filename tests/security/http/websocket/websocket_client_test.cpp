/*
 * Drives the WebSocket client against real server processes on local ports. An echo server covers
 * ordinary traffic, plain and over TLS, while a scripted one sends a given head and given frames
 * in hex and prints what it receives. Handlers and state changes happen on the client's own
 * threads, so tests poll with Eventually or block on a line from the server. A server has to be up
 * before Connect, and a client has to be inactive again before its next Connect.
 */
#include "security/http/websocket/websocket_client.h"
#include "security/http/websocket/interval_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "runtime/clock.h"
#include "runtime/event.h"
#include "runtime/format.h"
#include "runtime/stream.h"
#include "runtime/text.h"
#include "runtime/thread.h"
#include "support/files.h"
#include "support/pki.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using enum TVxWebSocketState;
using enum TVxWebSocketMessageType;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The backslashes are doubled, so the server's command line holds the line ends spelt out, and
// {accept} as a placeholder for the value that depends on the client's key.
constexpr const char* kHead =
    "HTTP/1.1 101 Switching Protocols\\r\\nUpgrade: websocket\\r\\nConnection: Upgrade\\r\\n"
    "Sec-WebSocket-Accept: {accept}\\r\\n\\r\\n";

// A server that runs until the object goes.
class Server {
 public:
  // The echo server; over TLS when `identity` is given.
  static std::unique_ptr<Server> Echo(uint16_t port, const test::Identity* identity = nullptr) {
    test::Command command = {test::kSystemPython, test::TestFile("security/http/websocket/peer.py"),
                             std::to_string(port)};
    if (identity) command.insert(command.end(), {identity->certificate, identity->key});
    return std::make_unique<Server>(command);
  }

  // The hand-made one: the head, then `frames` in hex, in one write.
  static std::unique_ptr<Server> Raw(uint16_t port, std::string_view frames, bool stay = false,
                                     std::string_view head = kHead,
                                     const test::Identity* identity = nullptr) {
    // The argument order is fixed by the script: port, head, frames, then whether to stay
    // connected or leave after writing. The certificate and key come last, and only for TLS.
    test::Command command = {
        test::kSystemPython,  test::TestFile("security/http/websocket/raw_peer.py"),
        std::to_string(port), std::string(head),
        std::string(frames),  stay ? "stay" : "leave"};
    if (identity) command.insert(command.end(), {identity->certificate, identity->key});
    return std::make_unique<Server>(command);
  }

  // The hand-made one, holding `frames` back until the client's first frame, and then staying.
  static std::unique_ptr<Server> Later(uint16_t port, std::string_view frames) {
    return std::make_unique<Server>(
        test::Command{test::kSystemPython, test::TestFile("security/http/websocket/raw_peer.py"),
                      std::to_string(port), kHead, std::string(frames), "later"});
  }

  explicit Server(const test::Command& command) : process_(command) {
    // Blocks until the server reports that it is up, so a client that connects after this finds it
    // listening.
    EXPECT_EQ(process_.ReadLine(), "ready");
  }

  std::optional<std::string> ReadLine() { return process_.ReadLine(); }

  // The lines that the hand-made server printed, up to the client's close.
  std::vector<std::string> Frames() {
    std::vector<std::string> lines;
    // Blocks until the line "end" or the end of the server's output. A line is the frame type in
    // decimal, a space and the payload in hex, so "10 616263" is a pong with "abc" and "8 " is an
    // empty close.
    for (std::optional<std::string> line; (line = process_.ReadLine()) && *line != "end";) {
      lines.push_back(*line);
    }
    return lines;
  }

  void Kill() { process_.Kill(); }

 private:
  test::Process process_;
};

// What a client reported on other threads.
struct Reports {
  std::mutex mutex;
  std::vector<std::string> errors;
  int connect_fails = 0;
  int disconnects = 0;
  TEvent changed;

  void Watch(TVxWebSocketClient& client) {
    // In this mode handlers run without the test having to call CheckSynchronize, which the
    // synchronous mode needs.
    client.SetEventsCallMode(TVxEventCallMode::ecDirectly);
    client.OnAsyncError = [this](TVxWebSocketClient&, const Exception& error) {
      Note([&] { errors.push_back(error.Message()); });
    };
    client.OnConnectFail = [this](TVxWebSocketClient&) { Note([&] { ++connect_fails; }); };
    client.AfterDisconnect = [this](TVxWebSocketClient&) { Note([&] { ++disconnects; }); };
  }

  template <class Change>
  void Note(Change change) {
    const std::lock_guard lock(mutex);
    change();
    changed.SetEvent();
  }

  std::vector<std::string> Errors() {
    // Returns a copy made under the lock, so the caller can look through it while more errors come
    // in.
    const std::lock_guard lock(mutex);
    return errors;
  }
};

// Polls, since the state changes on the client's own threads.
template <class Condition>
bool Eventually(Condition condition, milliseconds limit = milliseconds(10000)) {
  const TInstant deadline = SteadyNow() + limit;
  while (!condition()) {
    if (SteadyNow() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

std::string Uri(bool secure, uint16_t port) {
  return Format("%s://localhost:%d/chat", secure ? "wss" : "ws", port);
}

std::string Text(const TBytes& bytes) { return std::string(AsText(bytes)); }

// Both are ends of a connection: sClosed after a close handshake, sAborted after a loss, a failure
// or Abort.
bool IsInactive(TVxWebSocketState state) { return state == sClosed || state == sAborted; }

// Each test runs twice, over ws and over wss, and starts with a client already connected to the
// echo server.
class WebSocketEcho : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const bool secure = GetParam();
    if (secure) identity_ = pki_.SelfSigned("localhost");
    // The server comes first and Connect last, since some settings cannot be changed once the
    // client is open.
    server_ = Server::Echo(port_, secure ? &identity_ : nullptr);
    client_.SetRequestUri(Uri(secure, port_));
    TVxSSLClientOptions tls;
    // The server's certificate is self-signed, so without this the TLS runs could not connect.
    tls.TrustSelfSignedCertificate = true;
    client_.SetSSLOptions(tls);
    TVxWebSocketClientOptions options;
    options.ReadWriteTimeout = 10;
    client_.SetOptions(options);
    client_.SetEventsCallMode(TVxEventCallMode::ecDirectly);
    client_.Connect();
  }

  test::Pki pki_;
  test::Identity identity_;
  const uint16_t port_ = test::FreePort();
  std::unique_ptr<Server> server_;
  TVxWebSocketClient client_;
};

TEST_P(WebSocketEcho, MessagesOfEveryLengthFormComeBackWhole) {
  EXPECT_EQ(client_.IsSecure(), GetParam());
  // Up to 125 bytes the length fits the second header byte, 126 and 65535 take the two-byte form,
  // and 65536 and 300000 the eight-byte one.
  for (const size_t size : {0, 1, 125, 126, 65535, 65536, 300000}) {
    TBytes sent(size);
    // The pattern repeats every 251 bytes rather than 256, so a block lost or moved by a power of
    // two shows up in the comparison.
    for (size_t i = 0; i < size; ++i) sent[i] = static_cast<uint8_t>(i % 251);
    client_.Send(sent, mtBinary);
    TBytes received;
    EXPECT_EQ(client_.ReceiveMessage(received), mtBinary) << size;
    EXPECT_EQ(received, sent) << size;
  }
  client_.SendText("grüße");
  TBytes received;
  EXPECT_EQ(client_.ReceiveMessage(received), mtText);
  EXPECT_EQ(Text(received), "grüße");
}

TEST_P(WebSocketEcho, AMessageSentInPartsWithAPingBetweenComesBackAsOne) {
  // The false leaves the message open. Until it is ended, a ping may go between its parts, but
  // data of another type is refused, and that refusal must not spoil the open message.
  client_.Send(AsBytes("first "), mtText, false);
  client_.Ping(AsBytes("between"));
  EXPECT_RAISES(client_.Send(AsBytes("x"), mtBinary), WebSocketException,
                "The MessageType argument is not equal to the previous value");
  client_.Send(AsBytes("second"), mtText, true);
  TBytes received;
  EXPECT_EQ(client_.ReceiveMessage(received), mtText);
  EXPECT_EQ(Text(received), "first second");

  // Fragments of 1000 bytes travel as well.
  TVxWebSocketClientOptions options = client_.Options();
  // This option may change while the client is open. The 2500 bytes then go out as 1000, 1000 and
  // 500.
  options.MaxFragmentSize = 1000;
  client_.SetOptions(options);
  const std::string long_text(2500, 'z');
  client_.SendText(long_text);
  TMemoryStream stream;
  EXPECT_EQ(client_.ReceiveToStream(stream), mtText);
  EXPECT_EQ(Text(stream.Bytes()), long_text);
}

TEST_P(WebSocketEcho, TheServersCloseIsAnsweredWithItsOwnStatus) {
  client_.SendText("close 4000");
  // The server prints the status of the close frame it got back, which shows that the client
  // answered with the same one.
  EXPECT_EQ(server_->ReadLine(), "closed 4000");
  TBytes received;
  // A close is delivered to the receiver like a message, with its own type.
  EXPECT_EQ(client_.ReceiveMessage(received), mtClose);
  EXPECT_TRUE(Eventually([&] { return client_.State() == sClosed; }));
  EXPECT_EQ(client_.CloseStatusNumber(), 4000);
  // 4000 has no name in the enumeration, so the named status is csUnknown and only the number
  // tells the real one.
  EXPECT_EQ(client_.CloseStatus(), TVxWebSocketCloseStatus::csUnknown);
  EXPECT_EQ(client_.CloseStatusDescription(), "done");
  EXPECT_RAISES(client_.SendText("late"), WebSocketException,
                "The operation is not allowed when the client is closed");
}

TEST_P(WebSocketEcho, CloseWaitsForTheServersAnswer) {
  client_.Close(TVxWebSocketCloseStatus::csNormalClosure, "bye");
  // There is no polling here: the state must be settled by the time Close returns.
  EXPECT_EQ(client_.State(), sClosed);
  EXPECT_EQ(client_.CloseStatus(), TVxWebSocketCloseStatus::csNormalClosure);

  // And the same client opens again.
  client_.Connect();
  client_.SendText("again");
  TBytes received;
  client_.ReceiveMessage(received);
  EXPECT_EQ(Text(received), "again");
}

TEST_P(WebSocketEcho, AGreetingRightAfterTheHandshakeIsReceived) {
  // Leaves the connection made in SetUp, since an open client refuses to connect again.
  client_.Abort();
  client_.SetRequestUri(Uri(GetParam(), port_) + "/greet");
  client_.Connect();
  TBytes received;
  EXPECT_EQ(client_.ReceiveMessage(received, milliseconds(3000)), mtText);
  EXPECT_EQ(Text(received), "welcome");
}

TEST_P(WebSocketEcho, AServerKilledInMidFrameIsReconnectedWithAFreshBuffer) {
  client_.Abort();
  // Frees the port, which the scripted server takes next.
  server_.reset();
  TVxWatchDogOptions watch_dog;
  watch_dog.Enabled = true;  // With Attempts 0: no limit.
  watch_dog.Interval = 1;
  client_.SetWatchDogOptions(watch_dog);
  const test::Identity* identity = GetParam() ? &identity_ : nullptr;
  // The frame announces 5 bytes of text but brings only "hel" before the server leaves, so the
  // client is left holding half a frame. If that half outlived the reconnection, it would swallow
  // the start of the next frame.
  server_ = Server::Raw(port_, "810568656c", false, kHead, identity);
  client_.Connect();
  // The loss must be seen before the echo server starts; otherwise a later sOpen could still be
  // the old connection.
  ASSERT_TRUE(Eventually([&] { return client_.State() == sAborted; }));
  EXPECT_EQ(client_.CloseStatus(), TVxWebSocketCloseStatus::csAbnormalClosure);
  server_ = Server::Echo(port_, identity);

  ASSERT_TRUE(Eventually([&] { return client_.State() == sOpen; }));
  client_.SendText("after");
  TBytes received;
  EXPECT_EQ(client_.ReceiveMessage(received), mtText);
  EXPECT_EQ(Text(received), "after");

  // A clean close stops the worker, which then leaves the client closed.
  client_.Close();
  // Gives a worker that was still running the time to reconnect; the echo server is there and
  // would accept.
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_EQ(client_.State(), sClosed);
}

// The parameter says whether to use TLS, and the names keep the two runs apart in the results.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, WebSocketEcho, testing::Bool(),
                         [](const auto& info) { return info.param ? "wss" : "ws"; });

// Starts unconnected, with the reports attached, so that each test can choose its server and
// settings first.
class WebSocketClient : public testing::Test {
 protected:
  void SetUp() override {
    reports_.Watch(client_);
    client_.SetRequestUri(Uri(false, port_));
    TVxWebSocketClientOptions options;
    options.ReadWriteTimeout = 5;
    client_.SetOptions(options);
  }

  const uint16_t port_ = test::FreePort();
  // Declared before the client and so destroyed after it, because the client's handlers write to
  // it.
  Reports reports_;
  TVxWebSocketClient client_;
};

TEST_F(WebSocketClient, AGreetingThatComesWithTheHandshakeIsReceived) {
  // Two text frames "hi" in the same write as the head. Bytes read past the end of the head must
  // therefore reach the frame reader, and the second frame must not be lost when the first is
  // taken.
  const auto server = Server::Raw(port_, "8102686981026869", true);
  client_.Connect();
  TBytes received;
  EXPECT_EQ(client_.ReceiveMessage(received, milliseconds(2000)), mtText);
  EXPECT_EQ(Text(received), "hi");
  EXPECT_EQ(client_.ReceiveMessage(received, milliseconds(2000)), mtText);
  EXPECT_EQ(Text(received), "hi");
}

TEST_F(WebSocketClient, TheHandshakeIsChecked) {
  const std::string kStart = "HTTP/1.1 101 Switching Protocols\\r\\n";
  const std::string kAccept = "Sec-WebSocket-Accept: {accept}\\r\\n";
  const std::string kUpgrade = "Upgrade: websocket\\r\\nConnection: Upgrade\\r\\n";
  struct Case {
    std::string head;
    std::string error;  // Empty for success.
  };
  // The first answer does not switch protocols at all. Each refused one after it lacks or spoils a
  // single header, or names a subprotocol that the client did not ask for. The last one passes:
  // names and values match in either case, and Connection may be a list.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\\r\\nContent-Length: 0\\r\\n",
       "WebSocket protocol is not used by the server"},
      {kStart + "Connection: Upgrade\\r\\n" + kAccept, "\"Upgrade\" header field is not found"},
      {kStart + "Upgrade: h2c\\r\\nConnection: Upgrade\\r\\n" + kAccept,
       "\"Upgrade\" header field is incorrect"},
      {kStart + "Upgrade: websocket\\r\\nConnection: keep-alive\\r\\n" + kAccept,
       "\"Connection\" header field is incorrect"},
      {kStart + kUpgrade, "\"Sec-WebSocket-Accept\" header field is not found"},
      {kStart + kUpgrade + "Sec-WebSocket-Accept: x\\r\\n",
       "\"Sec-WebSocket-Accept\" header field is incorrect"},
      {kStart + kUpgrade + kAccept + "Sec-WebSocket-Protocol: chat\\r\\n",
       "\"Sec-WebSocket-Protocol\" header field is incorrect"},
      {kStart + "upgrade: WebSocket\\r\\nConnection: keep-alive, upgrade\\r\\n" + kAccept, ""},
  };
  for (const Case& c : cases) {
    // The added line end closes the head. The server stays only in the good case, where the test
    // looks at the open state.
    const auto server = Server::Raw(port_, "", c.error.empty(), c.head + "\\r\\n");
    if (c.error.empty()) {
      client_.Connect();
      EXPECT_EQ(client_.State(), sOpen);
      client_.Abort();
    } else {
      EXPECT_RAISES(client_.Connect(), WebSocketException, c.error);
      // A failed handshake ends as aborted, and from there the next case can connect.
      EXPECT_EQ(client_.State(), sAborted) << c.error;
    }
  }
}

TEST_F(WebSocketClient, ABadFrameIsReportedAndClosesWithAnEmptyCloseFrame) {
  struct Case {
    const char* frames;
    const char* error;
  };
  // In order: the undefined type 3, a continuation with no message open, a frame with the mask bit
  // set, and a length of 2^31.
  const Case cases[] = {
      {"83020000", "Protocol error: frame type is invalid"},
      {"800161", "Protocol error: frame type is invalid"},
      {"8181000000006100", "The client detects a masked frame from the server"},
      {"827f0000000080000000", "Protocol error: message length is invalid"},
  };
  for (const Case& c : cases) {
    const auto server = Server::Raw(port_, c.frames, true);
    client_.Connect();
    // The client says goodbye with a close frame that has no status, yet ends as aborted, not
    // closed.
    EXPECT_EQ(server->Frames(), std::vector<std::string>{"8 "}) << c.frames;
    EXPECT_TRUE(Eventually([&] { return client_.State() == sAborted; })) << c.frames;
    EXPECT_EQ(client_.CloseStatus(), TVxWebSocketCloseStatus::csAbnormalClosure);
    ASSERT_TRUE(Eventually([&] { return !reports_.Errors().empty(); }));
    EXPECT_EQ(reports_.Errors().back(), c.error);
  }
}

// The error handler itself throws here. The client must still send its close frame, end as aborted
// and be able to connect again.
TEST_F(WebSocketClient, AHandlerThatRaisesLeavesTheClientFitToConnectAgain) {
  using enum TVxEventCallMode;
  struct Case {
    TVxEventCallMode mode;
    bool later;  // Frames that come with the handshake are read on the thread that connects.
    const char* frames;
    const char* error;
  };
  const Case cases[] = {
      {ecDirectly, false, "83020000", "Protocol error: frame type is invalid"},
      {ecDirectly, true, "83020000", "Protocol error: frame type is invalid"},
      {ecSynchronous, false, "83020000", "Protocol error: frame type is invalid"},
      {ecSynchronous, true, "83020000", "Protocol error: frame type is invalid"},
      {ecDirectly, true, "810178", "Internal Error"},  // What OnMessage raises is no exception.
  };
  client_.AfterDisconnect = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("%d %d %s", static_cast<int>(c.mode), c.later, c.frames));
    client_.SetEventsCallMode(c.mode);
    std::atomic<int> failures = 0;
    client_.OnAsyncError = [&](TVxWebSocketClient&, const Exception& error) {
      EXPECT_EQ(error.Message(), c.error);
      ++failures;
      throw Exception("the handler gives up");
    };
    client_.OnMessage = [](TVxWebSocketClient&, const TBytes&, TVxWebSocketMessageType, bool) {
      // An int is not derived from Exception, so the client has no message to pass on and reports
      // its own.
      throw 42;
    };
    {
      const auto server =
          c.later ? Server::Later(port_, c.frames) : Server::Raw(port_, c.frames, true);
      client_.Connect();
      // The ping is the client's first frame, which the server waits for before it sends its own.
      // They then arrive after Connect has returned.
      if (c.later) client_.SendPing();
      EXPECT_TRUE(Eventually([&] {
        // Runs the handlers that synchronous mode leaves to this thread; without it `failures`
        // would stay 0 in those cases.
        CheckSynchronize();
        return failures > 0 && client_.State() == sAborted;
      }));
      // In the later cases the ping comes first, so only the last frame is compared.
      EXPECT_EQ(server->Frames().back(), "8 ");
    }
    // The exception thrown by the handler must not come back to it as a new error.
    EXPECT_EQ(failures, 1);

    client_.OnMessage = nullptr;
    // The scripted server went with its block, so the port is free for this one.
    const auto echo = Server::Echo(port_);
    client_.Connect();
    client_.SendText("again");
    TBytes received;
    EXPECT_EQ(client_.ReceiveMessage(received), mtText);
    EXPECT_EQ(Text(received), "again");
    client_.Abort();
  }
}

TEST_F(WebSocketClient, AnEmptyCloseIsAnsweredEmptyAndPingsArePonged) {
  // A ping with the payload "abc", then a close frame without a status.
  const auto server = Server::Raw(port_,
                                  "8903616263"
                                  "8800",
                                  true);
  client_.Connect();
  // The pong has to repeat the payload of the ping, and the empty close is answered with an empty
  // one.
  EXPECT_EQ(server->Frames(), (std::vector<std::string>{"10 616263", "8 "}));
  EXPECT_TRUE(Eventually([&] { return client_.State() == sClosed; }));
  EXPECT_EQ(client_.CloseStatus(), TVxWebSocketCloseStatus::csEmpty);
  EXPECT_EQ(client_.CloseStatusDescription(), "");
}

TEST_F(WebSocketClient, CloseSendsOnlyStatusesThatTravel) {
  // A control frame carries at most 125 bytes and the status takes two, which leaves 123 for the
  // text. A cut at 123 would split the "é", so it has to fall after the 122 letters.
  const std::string long_text = std::string(122, 'a') + "é";  // 124 bytes.
  std::string cut_frame = "8 03f0";                           // Cut before the two bytes of "é".
  for (int i = 0; i < 122; ++i) cut_frame += "61";
  struct Case {
    TVxWebSocketCloseStatus status;
    std::string description;
    std::string frame;
  };
  // 03e8 is 1000 and 6f6b is "ok". A status that must not appear on the wire makes the whole frame
  // empty, so its description goes with it.
  const Case cases[] = {
      {TVxWebSocketCloseStatus::csNormalClosure, "ok", "8 03e86f6b"},
      {TVxWebSocketCloseStatus::csAbnormalClosure, "lost", "8 "},
      {TVxWebSocketCloseStatus::csEmpty, "", "8 "},
      {TVxWebSocketCloseStatus::csUnknown, "", "8 "},
      {static_cast<TVxWebSocketCloseStatus>(2000), "reserved", "8 "},
      {TVxWebSocketCloseStatus::csPolicyViolation, long_text, cut_frame},
  };
  for (const Case& c : cases) {
    const auto server = Server::Raw(port_, "", true);
    client_.Connect();
    client_.Close(c.status, c.description);
    const std::vector<std::string> frames = server->Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], c.frame);
    // The server's answer is the status at the end.
    EXPECT_EQ(client_.State(), sClosed);
    // The server sends back the frame it got, so after an empty close the client reports csEmpty,
    // whatever status Close was given.
    EXPECT_EQ(client_.CloseStatus(),
              frames[0] == "8 " ? TVxWebSocketCloseStatus::csEmpty : c.status);
  }
  const auto server = Server::Raw(port_, "", true);
  client_.Connect();
  // 126 bytes is one more than a control frame can carry.
  EXPECT_RAISES(client_.Ping(TBytes(126)), WebSocketException, "Invalid input argument: Data");
  EXPECT_RAISES(client_.Pong(TBytes(126)), WebSocketException, "Invalid input argument: Data");
  EXPECT_RAISES(client_.Send({}, mtClose), WebSocketException,
                "Use the Close method to send the close message");
}

TEST_F(WebSocketClient, TheServersCloseIsEchoedOnlyWithAStatusThatMayTravel) {
  // The values sit on both sides of the limits, such as 999 and 1000, 1014 and 1015, 2999 and
  // 3000, or 4999 and 5000.
  const std::pair<int, bool> cases[] = {
      {999, false}, {1000, true}, {1003, true},  {1004, false}, {1005, false}, {1006, false},
      {1007, true}, {1014, true}, {1015, false}, {1016, false}, {2999, false}, {3000, true},
      {4000, true}, {4999, true}, {5000, false}, {65535, false}};
  for (const auto& [status, travels] : cases) {
    // For 1000 this gives 03e8627965. The status is two bytes and the text three, which is the
    // length 5 in the frame header 8805.
    const std::string payload = LowerCase(Format("%.4X", status)) + "627965";  // And "bye".
    const auto server = Server::Raw(port_, "8805" + payload, true);
    client_.Connect();
    EXPECT_EQ(server->Frames(), std::vector<std::string>{"8 " + (travels ? payload : "")})
        << status;
    EXPECT_TRUE(Eventually([&] { return client_.State() == sClosed; }));
    // The status and text received are kept even when the answer left them out.
    EXPECT_EQ(client_.CloseStatusNumber(), status);
    EXPECT_EQ(client_.CloseStatusDescription(), "bye");
  }
}

TEST_F(WebSocketClient, ReceiveTakesWhatIsQueuedAndNeverCrossesTheEndOfAMessage) {
  // "abc" in two frames, then "de", then the start of a message that never ends.
  const auto server = Server::Raw(port_, "0102616280016381026465010178", true);
  client_.Connect();
  // An empty buffer only tells the type of what comes next.
  TVxWebSocketMessageType next = mtBinary;
  // The outputs start with values that the call must overwrite, so an untouched one is noticed.
  bool ended = true;
  // Takes nothing from the queue: the "a" is still there for the next call.
  EXPECT_EQ(client_.Receive({}, next, ended), 0u);
  EXPECT_EQ(next, mtText);
  EXPECT_FALSE(ended);
  TBytes buffer(10);
  TVxWebSocketMessageType type = mtBinary;
  bool end = true;
  EXPECT_EQ(client_.Receive(ByteSpan(buffer).first(1), type, end), 1u);
  EXPECT_FALSE(end);
  // Gets "b" from the rest of the first frame and "c" from the second. The buffer has room for ten
  // bytes, but "de" belongs to the next message and is left alone.
  EXPECT_EQ(client_.Receive(buffer, type, end), 2u);
  EXPECT_TRUE(end);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "bc");
  TBytes rest;
  EXPECT_EQ(client_.ReceiveMessage(rest), mtText);
  EXPECT_EQ(Text(rest), "de");

  // A message that never ends gives up after the time-out, not at once.
  TInstant start = SteadyNow();
  EXPECT_RAISES(client_.ReceiveMessage(rest, milliseconds(300)), WebSocketException,
                "There is no enough data to read");
  EXPECT_GE(SteadyNow() - start, milliseconds(300));
  start = SteadyNow();
  TMemoryStream stream;
  EXPECT_RAISES(client_.ReceiveToStream(stream, milliseconds(300)), WebSocketException,
                "There is no enough data to read");
  EXPECT_GE(SteadyNow() - start, milliseconds(300));
  // The "x" is still delivered although the earlier ReceiveMessage timed out on it, so a failed
  // call must not use up what it had seen. The stream keeps the part it got even though the call
  // raised.
  EXPECT_EQ(Text(stream.Bytes()), "x");

  client_.OnMessage = [](TVxWebSocketClient&, const TBytes&, TVxWebSocketMessageType, bool) {};
  EXPECT_RAISES(client_.ReceiveMessage(rest), WebSocketException,
                "Calling the Receive method is prohibited when the OnMessage event handler is set");
  // Removes the handler, which allows receiving again and leaves only the closed state to be
  // tested below.
  client_.OnMessage = nullptr;
  client_.Abort();
  EXPECT_RAISES(client_.Ping(), WebSocketException,
                "The operation is not allowed when the client is closed");
}

TEST_F(WebSocketClient, HandlersGetEachFrameAsItComes) {
  std::mutex mutex;
  std::vector<std::string> seen;
  client_.OnMessage = [&](TVxWebSocketClient&, const TBytes& data, TVxWebSocketMessageType type,
                          bool end) {
    // The handlers run on the client's threads while the vector belongs to the test, so each
    // access takes the lock.
    const std::lock_guard lock(mutex);
    seen.push_back(Format("%d %s %d", static_cast<int>(type), Text(data), end));
  };
  client_.OnControlMessage = [&](TVxWebSocketClient&, TVxWebSocketControlMessageType type) {
    const std::lock_guard lock(mutex);
    seen.push_back(type == TVxWebSocketControlMessageType::cmtPing ? "ping" : "pong");
  };
  // A text "a" left open, an empty ping, the final continuation "b", an empty pong, and a close
  // with the status 4000, which is 0fa0.
  const auto server = Server::Raw(port_,
                                  "010161"
                                  "8900"
                                  "800162"
                                  "8a00"
                                  "88020fa0",
                                  true);
  client_.Connect();
  EXPECT_EQ(server->Frames(), (std::vector<std::string>{"10 ", "8 0fa0"}));
  const std::lock_guard lock(mutex);
  // Each entry is type, data and end flag. The continuation is reported with the type of its
  // message, 1, and the close frame reaches OnMessage too, with its status as raw bytes.
  EXPECT_EQ(seen, (std::vector<std::string>{"1 a 0", "ping", "1 b 1", "pong", "2 \x0F\xA0 1"}));
}

TEST_F(WebSocketClient, AHandlerMayCloseWithoutWaitingForTheAnswer) {
  client_.OnMessage = [](TVxWebSocketClient& client, const TBytes&, TVxWebSocketMessageType, bool) {
    // The handler runs inside the reading of frames, so waiting here for the server's answer would
    // hold up the very code that has to read it.
    client.Close();
  };
  const auto server = Server::Raw(port_, "810178", true);
  const TInstant start = SteadyNow();
  client_.Connect();
  // 03e8 is 1000, the normal closure that Close sends when it is given no status.
  EXPECT_EQ(server->Frames(), std::vector<std::string>{"8 03e8"});
  EXPECT_TRUE(Eventually([&] { return IsInactive(client_.State()); }));
  // The time is checked as well, because a Close that waited out its time-out would also end
  // inactive.
  EXPECT_LT(SteadyNow() - start, seconds(3));
}

TEST(WebSocketWatchdog, ARandomDelayGrowsByHalfUntilTwoMinutes) {
  // The delay is multiplied by 1.5 and a half goes to the even neighbour: 1.5 gives 2, 4.5 gives
  // 4, and 179998.5 gives 179998. The limit is tested before growing, so 119999 may still pass two
  // minutes, while 120000 and above stay as they are.
  const std::pair<int, int> kSteps[] = {{1, 2},           {2, 3},          {3, 4},
                                        {100, 150},       {5000, 7500},    {119999, 179998},
                                        {120000, 120000}, {150000, 150000}};
  for (const auto& [before, after] : kSteps) {
    EXPECT_EQ(GrownReconnectionDelay(milliseconds(before)), milliseconds(after)) << before;
  }
}

TEST_F(WebSocketClient, TheWatchdogGivesUpAfterItsAttempts) {
  TVxWatchDogOptions watch_dog;
  watch_dog.Enabled = true;
  watch_dog.Attempts = 3;
  // No pause between attempts, so the test need not wait for them.
  watch_dog.Interval = 0;
  client_.SetWatchDogOptions(watch_dog);
  {
    // The server leaves right after the handshake and is gone at the end of the block, so each
    // attempt finds nobody listening.
    const auto server = Server::Raw(port_, "");
    client_.Connect();
  }
  ASSERT_TRUE(Eventually([&] {
    const std::lock_guard lock(reports_.mutex);
    return reports_.connect_fails > 0;
  }));
  // Time for a further attempt or a second report to show itself, if the watchdog had not stopped.
  std::this_thread::sleep_for(milliseconds(200));
  const std::lock_guard lock(reports_.mutex);
  // The failure is reported once, when the watchdog gives up, and not for each attempt.
  EXPECT_EQ(reports_.connect_fails, 1);
  EXPECT_EQ(reports_.errors.size(), 4u);  // The loss, and three attempts.
  EXPECT_EQ(client_.State(), sAborted);
}

TEST_F(WebSocketClient, AnAfterDisconnectThatRaisesStillLeavesTheLossToTheWatchdog) {
  client_.SetWatchDogOptions({.Enabled = true, .Attempts = 1, .Interval = 0});
  // Replaces the counting handler. Its exception must not end the thread's work before the loss
  // has been handed to the watchdog.
  client_.AfterDisconnect = [](TVxWebSocketClient&) { throw Exception("the handler gives up"); };
  for (const TVxEventCallMode mode :
       {TVxEventCallMode::ecDirectly, TVxEventCallMode::ecSynchronous}) {
    SCOPED_TRACE(static_cast<int>(mode));
    client_.SetEventsCallMode(mode);
    // The count carries over from one mode to the next, so each round compares with its own start.
    const int fails_before = [&] {
      const std::lock_guard lock(reports_.mutex);
      return reports_.connect_fails;
    }();
    {
      const auto server = Server::Raw(port_, "");
      client_.Connect();
    }
    // The only way on is the watchdog's: it tries once more, and gives up.
    EXPECT_TRUE(Eventually([&] {
      // Runs handlers that wait for this thread in synchronous mode. It is called before the mutex
      // is taken, because those handlers lock the same one.
      CheckSynchronize();
      const std::lock_guard lock(reports_.mutex);
      return reports_.connect_fails > fails_before;
    }));
    EXPECT_EQ(client_.State(), sAborted);
  }
}

TEST_F(WebSocketClient, AbortStopsTheWatchdogBetweenAttempts) {
  TVxWatchDogOptions watch_dog;
  watch_dog.Enabled = true;
  watch_dog.Interval = 1;
  client_.SetWatchDogOptions(watch_dog);
  {
    const auto server = Server::Raw(port_, "");
    client_.Connect();
  }
  ASSERT_TRUE(Eventually([&] { return client_.State() == sAborted; }));
  // The client is already aborted, but this call still has work to do: it must stop the watchdog
  // that is waiting for its next attempt.
  client_.Abort();
  const auto server = Server::Echo(port_);
  // The echo server is up during this wait, so a watchdog that was still alive would succeed and
  // leave the client open.
  std::this_thread::sleep_for(milliseconds(2500));
  EXPECT_EQ(client_.State(), sAborted);

  // Nor does a failed Connect of the application start one.
  client_.SetRequestUri(Uri(false, test::FreePort()));
  EXPECT_ANY_THROW(client_.Connect());
  std::this_thread::sleep_for(milliseconds(1500));
  // The single error is the loss of the first connection. The failed Connect raises to its caller
  // and adds none, and no attempts follow it.
  EXPECT_EQ(reports_.Errors().size(), 1u);
}

// A server that takes one connection and never answers. It prints "accepted" when it has.
std::unique_ptr<test::Process> SilentServer(uint16_t port) {
  // "ready" is printed once the socket listens, so a client cannot come too early. The long sleep
  // holds the accepted connection open without a byte of answer.
  auto silent = std::make_unique<test::Process>(test::Command{test::kSystemPython, "-c",
                                                              Format(R"(
import socket, time
listener = socket.create_server(("127.0.0.1", %d))
print("ready", flush=True)
connection = listener.accept()
print("accepted", flush=True)
time.sleep(120)
)",
                                                                     port)});
  EXPECT_EQ(silent->ReadLine(), "ready");
  return silent;
}

TEST_F(WebSocketClient, AbortBreaksOffAConnectOnAnotherThread) {
  TVxWebSocketClientOptions options;
  options.ReadWriteTimeout = 20;
  client_.SetOptions(options);
  const auto silent = SilentServer(port_);
  // Connect raises on its own thread, so the exception has to be checked there; one that escaped
  // would end the whole program.
  std::thread connecting([&] { EXPECT_THROW(client_.Connect(), OperationCanceledException); });
  // From here on Connect has its TCP connection and is waiting for the handshake, which is the
  // wait that Abort must break.
  EXPECT_EQ(silent->ReadLine(), "accepted");
  const TInstant start = SteadyNow();
  client_.Abort();
  connecting.join();
  EXPECT_LT(SteadyNow() - start, seconds(5));
  EXPECT_EQ(client_.State(), sAborted);
}

TEST_F(WebSocketClient, DestructionBreaksOffAReconnection) {
  TVxWatchDogOptions watch_dog;
  watch_dog.Enabled = true;
  watch_dog.Interval = 0;
  TVxWebSocketClientOptions options;
  // Much longer than the limit checked at the end, so a destructor that sat out the read would
  // fail the test.
  options.ReadWriteTimeout = 60;
  // A separate client, not the fixture's, because the test has to choose the moment of its
  // destruction.
  auto client = std::make_unique<TVxWebSocketClient>(Uri(false, port_));
  client->SetOptions(options);
  client->SetWatchDogOptions(watch_dog);
  {
    const auto server = Server::Raw(port_, "");
    client->Connect();
  }
  const auto silent = SilentServer(port_);
  // The only client about is the reconnecting one, so this line shows that an attempt is under way
  // and stuck in its handshake.
  ASSERT_EQ(silent->ReadLine(), "accepted");
  const TInstant start = SteadyNow();
  client.reset();
  EXPECT_LT(SteadyNow() - start, seconds(5));
}

TEST_F(WebSocketClient, TheHeartbeatDropsAConnectionWhosePongsStop) {
  TVxHeartBeatOptions heart_beat;
  heart_beat.Enabled = true;
  heart_beat.Interval = 1;
  heart_beat.Timeout = 1;
  client_.SetHeartBeatOptions(heart_beat);
  // This server stays connected and prints the pings but does not answer them.
  const auto server = Server::Raw(port_, "", true);
  client_.Connect();
  const std::vector<std::string> frames = server->Frames();
  // At least one ping has to go out before the connection is given up, and the last frame is the
  // close.
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames.front(), "9 ");
  EXPECT_EQ(frames.back(), "8 ");
  // The server answers the close frame; when its answer comes in before the connection is closed,
  // the connection ends closed rather than aborted.
  EXPECT_TRUE(Eventually([&] {
    const TVxWebSocketState state = client_.State();
    return state == sAborted || state == sClosed;
  }));
}

TEST_F(WebSocketClient, TheWatchdogConnectsAgainAfterTheHeartbeatDroppedTheConnection) {
  client_.SetHeartBeatOptions({.Enabled = true, .Interval = 1, .Timeout = 1});
  // Attempts 0 sets no limit, so it does not matter how many tries fail before the echo server is
  // up.
  client_.SetWatchDogOptions({.Enabled = true, .Attempts = 0, .Interval = 1});
  std::unique_ptr<Server> server = Server::Raw(port_, "", true);
  client_.Connect();
  // Waits until the client has dropped the connection. Unlike a Close by the application, this
  // must leave the watchdog at work.
  EXPECT_EQ(server->Frames().back(), "8 ");
  server = Server::Echo(port_);
  ASSERT_TRUE(Eventually([&] { return client_.State() == sOpen; }));
  client_.SendText("again");
  TBytes received;
  EXPECT_EQ(client_.ReceiveMessage(received), mtText);
  EXPECT_EQ(Text(received), "again");
}

TEST_F(WebSocketClient, SettingsChangeOnlyWhileInactive) {
  const auto server = Server::Raw(port_, "", true);
  TVxWebSocketClientOptions options = client_.Options();
  client_.Connect();
  // Setting equal options is allowed while open; only the changed Origin below is refused.
  client_.SetOptions(options);
  options.Origin = "https://example.org";
  EXPECT_RAISES(client_.SetOptions(options), WebSocketException,
                "Changing an option is not allowed when the client is open");
  // A second Connect is refused as well, and the existing connection stays until Abort.
  EXPECT_RAISES(client_.Connect(), WebSocketException,
                "The operation is not allowed when the client is open");
  client_.Abort();
  client_.SetOptions(options);
  EXPECT_EQ(client_.Options().Origin, "https://example.org");
}

TEST(WebSocketClientLife, DestroyingAClientDropsItsQueuedDeliveries) {
  const uint16_t port = test::FreePort();
  std::string frames;
  // The type byte 81 with length 0, so 500 frames take only 1000 bytes and can arrive long before
  // they are handled.
  for (int i = 0; i < 500; ++i) frames += "8100";  // Empty text messages.
  const auto server = Server::Raw(port, frames, true);
  // Declared outside the block, so that it outlives the client whose handler counts in it.
  std::atomic<int> delivered = 0;
  {
    TVxWebSocketClient client(Uri(false, port));
    TVxHeartBeatOptions heart_beat;
    heart_beat.Enabled = true;
    client.SetHeartBeatOptions(heart_beat);
    client.OnMessage = [&](TVxWebSocketClient&, const TBytes&, TVxWebSocketMessageType, bool) {
      // Makes 500 deliveries last at least half a second, so many are still queued when the client
      // is destroyed right after Connect.
      std::this_thread::sleep_for(milliseconds(1));
      ++delivered;
    };
    client.Connect();
  }
  // Read once the destructor has returned. From then on the number must stand still, since a later
  // call would use a client that is gone.
  const int after = delivered;
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(delivered, after);
  // Fewer than 500 shows that the queue was dropped, not worked through by the destructor.
  EXPECT_LT(after, 500);
}

}  // namespace
}  // namespace tazmir
