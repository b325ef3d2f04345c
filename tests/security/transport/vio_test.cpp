// What every transport shares: the read-ahead, the close notification and the receive thread.
#include "security/transport/vio.h"

#include <deque>
#include <future>

#include "fixtures.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

using namespace std::chrono_literals;

// Reads give endless bytes, and writes take what the script says.
class CountingVio final : public TCRVio {
 public:
  void Connect() override { Reopen(); }

  std::vector<size_t> asked;
  std::deque<TVioResult> writes;

 private:
  TVioResult Receive(ByteSpan buffer) override { return {asked.emplace_back(buffer.size())}; }
  TVioResult Send(ByteView) override {
    const TVioResult result = writes.at(0);
    writes.pop_front();
    return result;
  }
};

TEST(Vio, OnlySmallReadsGoThroughTheReadAhead) {
  CountingVio vio;
  for (const size_t size : {0, 2048, 5, 2047, 40000}) EXPECT_EQ(ReadText(vio, size).size(), size);
  EXPECT_EQ(vio.asked, (std::vector<size_t>{2048, 32768, 40000 - (32768 - 5 - 2047)}));
}

TEST(Vio, WriteGivesUpAtAnErrorOrThreeEmptyAttempts) {
  CountingVio vio;
  vio.writes = {{2}, {0}, {0}, {1}, {0}, {0}, {0}};
  EXPECT_EQ(vio.Write(TBytes(10)), 3);
  EXPECT_TRUE(vio.writes.empty());

  vio.writes = {{4}, {0, SocketException("broken", 7)}};
  EXPECT_EQ(vio.Write(TBytes(10)), 4);
  EXPECT_RAISES(vio.RaiseLastError(), SocketException, "broken");
}

TEST(Vio, OnCloseFiresOnceAndCannotFailTheClose) {
  CountingVio vio;
  int calls = 0;
  const auto count_and_raise = [&](TCRVio&) {
    ++calls;
    throw Exception("ignored");
  };
  vio.SetOnClose(count_and_raise);
  vio.Close();
  vio.SetOnClose(count_and_raise);
  vio.Close();
  EXPECT_EQ(calls, 1);
  vio.Connect();
  vio.Close();
  EXPECT_EQ(calls, 2);
}

class ConnectedVio : public testing::Test {
 protected:
  ConnectedVio() {
    vio_.SetOnClose([this](TCRVio&) { closed_.SetEvent(); });
  }

  // The next chunk, as the receive thread gets it.
  std::future<std::string> ReceiveLater() {
    const auto chunk = std::make_shared<std::promise<std::string>>();
    vio_.BeginReceive(buffer_, [this, chunk] {
      try {
        chunk->set_value(std::string(AsText(ByteView(buffer_).first(vio_.EndReceive()))));
      } catch (const SocketException& error) {
        chunk->set_value("error " + std::to_string(error.ErrorCode()));
      }
    });
    return chunk->get_future();
  }

  TEvent closed_;
  TBytes buffer_ = TBytes(100);
  TCRVioTcp vio_;
  TcpStream peer_ = ConnectToPeer(vio_);
};

TEST_F(ConnectedVio, EveryKindOfReadSeesTheReadAhead) {
  peer_.Write("abcdef");
  EXPECT_EQ(ReadText(vio_, 1), "a");
  EXPECT_EQ(vio_.DataAvailable(), 1);
  EXPECT_EQ(vio_.ReadNoWait(ByteSpan(buffer_).first(2)), 2);
  EXPECT_EQ(buffer_[0], 'b');
  EXPECT_EQ(ReceiveLater().get(), "def");
  EXPECT_EQ(vio_.DataAvailable(), 0);
}

TEST_F(ConnectedVio, ReconnectForgetsTheReadAhead) {
  peer_.Write("old");
  EXPECT_EQ(ReadText(vio_, 1), "o");
  vio_.Close();
  ConnectToPeer(vio_).Write("new");
  EXPECT_EQ(ReadText(vio_, 3), "new");
}

TEST_F(ConnectedVio, OneRequestIsArmedAtATime) {
  EXPECT_RAISES(vio_.EndReceive(), Exception, "Input/Output error");
  vio_.BeginReceive(buffer_, [] { ADD_FAILURE() << "called after being cancelled"; });
  EXPECT_RAISES(ReceiveLater(), Exception, "Input/Output error");
  vio_.SetAsyncReceive(false);
  peer_.Write("x");
  EXPECT_EQ(ReceiveLater().get(), "x");
}

TEST_F(ConnectedVio, EndOfStreamAndErrorsCloseItAndAReconnectReceivesAgain) {
  peer_.Close();
  EXPECT_EQ(ReceiveLater().get(), "");
  closed_.WaitFor();

  ConnectToPeer(vio_).Reset();
  EXPECT_EQ(ReceiveLater().get(), "error " + std::to_string(ECONNRESET));
  vio_.WaitForAsyncStop();
  EXPECT_FALSE(vio_.GetConnected());
}

TEST_F(ConnectedVio, TerminatedThreadLeavesItOpenAndIsReplaced) {
  vio_.WaitForAsyncStop();
  peer_.Write("1");
  vio_.BeginReceive(buffer_, [&] {
    vio_.EndReceive();
    vio_.TerminateAsyncThread();
  });
  vio_.WaitForAsyncStop();
  EXPECT_FALSE(closed_.IsSet());
  peer_.Write("2");
  EXPECT_EQ(ReceiveLater().get(), "2");
}

TEST_F(ConnectedVio, RaisingCallbackClosesIt) {
  peer_.Write("x");
  vio_.BeginReceive(buffer_, [] { throw Exception("failed"); });
  EXPECT_EQ(peer_.ReadToEnd(), "");
  closed_.WaitFor();
}

TEST_F(ConnectedVio, ReceivesContinuouslyWhileAnotherThreadWrites) {
  const std::string data = Noise(1 << 20);
  std::string received;
  TBytes chunk(5000);
  vio_.SetOnAsyncReceive([&](TCRVio& vio) {
    received += AsText(ByteView(chunk).first(vio.ReadNoWait(chunk)));
    if (received.size() == data.size()) vio.Close();
  });
  vio_.SetAsyncReceive(true);
  const TThread echo([&] { peer_.Echo(); });
  for (size_t at = 0; at < data.size(); at += 1024) vio_.Write(AsBytes(data).subspan(at, 1024));
  closed_.WaitFor();
  EXPECT_TRUE(received == data);
}

TEST_F(ConnectedVio, EveryCloseWaitsForTheRunningCallback) {
  TEvent entered;
  bool left = false;
  peer_.Write("x");
  vio_.BeginReceive(buffer_, [&] {
    entered.SetEvent();
    peer_.ReadToEnd();
    EXPECT_EQ(vio_.EndReceive(), 0);
    left = true;
  });
  entered.WaitFor();
  const auto close = [&] {
    vio_.Close();
    EXPECT_TRUE(left);
  };
  const TThread other(close);
  close();
}

TEST(Vio, CallbacksMayDestroyTheirTransport) {
  for (const bool from_on_close : {false, true}) {
    auto vio = std::make_unique<TCRVioTcp>();
    TcpStream peer = ConnectToPeer(*vio);
    TEvent armed, destroyed;
    const auto destroy = [&] {
      vio.reset();
      destroyed.SetEvent();
    };
    if (from_on_close) vio->SetOnClose([&](TCRVio&) { destroy(); });
    TBytes buffer(1);
    vio->BeginReceive(buffer, [&] {
      armed.WaitFor();
      vio->EndReceive();
      if (!from_on_close) destroy();
    });
    armed.SetEvent();
    peer.Close();
    destroyed.WaitFor();
  }
}

}  // namespace
}  // namespace tazmir::test
