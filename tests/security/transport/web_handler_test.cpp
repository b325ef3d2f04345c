#include "security/transport/web_handler.h"

#include <deque>

#include "fixtures.h"
#include "foundation/async/cancellation_token.h"
#include "foundation/text/encoding.h"
#include "runtime/stream.h"
#include "support/raises.h"
#include "support/security_errors.h"

namespace tazmir::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// A channel on which each chunk arrives by itself.
class Channel final : public TCRWebHandler {
 public:
  explicit Channel(std::deque<std::string> chunks = {}) : chunks(std::move(chunks)) {}

  bool GetConnected() const override { return connected; }

  std::string ReadText(size_t count) {
    TBytes bytes(count);
    bytes.resize(ReadBuffer(bytes));
    return std::string(AsText(bytes));
  }

  std::deque<std::string> chunks;
  std::vector<size_t> write_sizes;
  std::string written;
  size_t write_limit = SIZE_MAX;
  bool connected = true;
  bool arrived = true;

 private:
  size_t Write(ByteView data) override {
    write_sizes.push_back(data.size());
    written += AsText(data);
    return std::min(data.size(), write_limit);
  }
  size_t Read(ByteSpan buffer) override {
    if (chunks.empty()) return 0;
    const size_t count = chunks.front().copy(reinterpret_cast<char*>(buffer.data()), buffer.size());
    if (chunks.front().erase(0, count).empty()) chunks.pop_front();
    return count;
  }
  bool WaitForChannel(std::chrono::milliseconds) override { return arrived; }
  void Disconnect() override {}
};

TEST(WebHandler, OnlyCrLfEndsALine) {
  Channel channel({"abc\r\n\r\na\nb\rc\r", "\n\xE9\r\nrest"});
  EXPECT_EQ(channel.ReadLine(), "abc");
  EXPECT_EQ(channel.ReadLine(), "");
  EXPECT_EQ(channel.ReadLine(), "a\nb\rc");
  EXPECT_EQ(channel.ReadLineEx(&Encoding::GetEncoding(1252)), "é");
  EXPECT_RAISES(channel.ReadLine(), SocketException, "Unknown socket error");
  channel.connected = false;
  EXPECT_EQ(channel.ReadLine(), "");
}

TEST(WebHandler, LinesSurviveGrowingAndCompactingUpToTheLimit) {
  std::vector<std::string> lines;
  for (const size_t size : {32767, 10, 70000, 32766, 0, 40000}) {
    lines.emplace_back(size, static_cast<char>('a' + lines.size()));
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Channel channel({text + std::string(TCRWebHandler::kMaxLineSize, 'x')});
  for (const std::string& line : lines) EXPECT_TRUE(channel.ReadLine() == line);
  EXPECT_RAISES(channel.ReadLine(), Exception, "Read string is too large to process");
}

TEST(WebHandler, CancellationEndsALineRead) {
  TVxCancellationToken token;
  token.Cancel();
  EXPECT_THROW((void)Channel({"a", "\r\n"}).ReadLine(&token), OperationCanceledException);
}

TEST(WebHandler, BlockReadsTakeBufferedBytesAndOneChunk) {
  const std::string large = Noise(5000);
  Channel channel({"line\r\n12", "345", large, "skip+stream", "dropped", "last"});
  EXPECT_EQ(channel.ReadLine(), "line");
  EXPECT_EQ(channel.ReadText(4), "1234");
  EXPECT_TRUE(channel.ReadText(9000) == "5" + large);
  EXPECT_EQ(channel.Skip(5), 5);
  TMemoryStream stream;
  EXPECT_EQ(channel.ReadToStream(stream, 7), 7);
  EXPECT_EQ(AsText(stream.Bytes()), "streamd");
  channel.ClearReadBuffer();
  EXPECT_EQ(channel.ReadText(100), "last");
  EXPECT_EQ(channel.ReadText(100), "");
}

TEST(WebHandler, TimedFillAsksTheChannelEvenWithBytesBuffered) {
  Channel channel({"ab", "cd"});
  EXPECT_EQ(channel.FillReadBuffer(3, 0ms), 2);
  channel.arrived = false;
  EXPECT_EQ(channel.FillReadBuffer(3, 10ms), 2);
  EXPECT_TRUE(channel.WaitForData(0ms));
  EXPECT_EQ(channel.FillReadBuffer(3, kInfinite), 4);
}

TEST(WebHandler, BufferingMergesSmallWrites) {
  const std::string data = Noise(100 + 20000 + 30000 + 16384 + 1);
  Channel channel;
  channel.BeginWriteBuffering();
  size_t done = 0;
  for (const size_t size : {100, 20000, 30000, 16384, 1}) {
    done += channel.WriteBuffer(AsBytes(data).subspan(done, size));
  }
  channel.FlushWriteBuffer();
  channel.WriteLine("a", &Encoding::Unicode());
  EXPECT_EQ(channel.write_sizes, (std::vector<size_t>{16384, 16384, 17332, 16384, 1, 6}));
  EXPECT_TRUE(channel.written == data + "a\0\r\0\n\0"s);
}

TEST(WebHandler, ShortWritesRaise) {
  Channel channel;
  channel.write_limit = 2;
  EXPECT_VX_ERROR(channel.WriteLine("a"), TVxErrorCode::seCannotWriteSocketData);
  channel.BeginWriteBuffering();
  EXPECT_VX_ERROR(channel.WriteBuffer(TBytes(20000)), TVxErrorCode::seCannotWriteSocketData);
  channel.WriteLine("a");
  EXPECT_VX_ERROR(channel.FlushWriteBuffer(), TVxErrorCode::seCannotWriteSocketData);
}

}  // namespace
}  // namespace tazmir::test
