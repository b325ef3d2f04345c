/*
 * Puts the receive buffer through the same random operations as a plain string, then tests its
 * waits, its handler and its use from two threads. Where a second thread is used, it is declared
 * after the buffer and the event it touches, so the thread object is destroyed before them.
 */
#include "security/base/buffers/receive_buffer.h"

#include <gtest/gtest.h>

#include "random_data.h"
#include "runtime/event.h"
#include "runtime/stream.h"
#include "runtime/thread.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;
using enum TVxErrorCode;

TEST(ReceiveBuffer, RandomOperationsMatchAString) {
  test::RandomData random;
  TReceiveBuffer buffer(8);
  std::string model;
  for (int round = 0; round < 5000; ++round) {
    const size_t count = random.UpTo(24);
    const size_t available = std::min(count, model.size());
    // Writes take 11 of the 21 values, reads and skips 9, so the contents tend to grow until the
    // one remaining value drains them.
    if (const size_t operation = random.UpTo(20); operation < 11) {
      const std::string data = random.Text(count, "abcdefgh");
      buffer.Write(AsBytes(data));
      model += data;
    } else if (operation < 17) {
      TBytes read(count);
      read.resize(buffer.Read(read));
      ASSERT_EQ(AsText(read), model.substr(0, available));
      model.erase(0, available);
    } else if (operation < 20) {
      ASSERT_EQ(buffer.Skip(count), available);
      model.erase(0, available);
    } else {
      TMemoryStream stream;
      ASSERT_EQ(buffer.ReadToStream(stream), model.size());
      ASSERT_EQ(AsText(stream.Bytes()), std::exchange(model, ""));
    }
    ASSERT_EQ(buffer.GetDataLength(), model.size());
    // The second argument is the offset where the search starts. It may lie past the end, and then
    // both sides report no match.
    ASSERT_EQ(buffer.IndexOfByte('a', count).value_or(std::string::npos), model.find('a', count));
    if (count < model.size()) {
      ASSERT_EQ(buffer.PeekByte(count), model[count]);
    }
  }
  // The first offset is the one just past the end. The second is the largest possible, which would
  // wrap around if it were added to a read position before the check.
  for (const size_t offset : {model.size(), static_cast<size_t>(-1)}) {
    EXPECT_RAISES(buffer.PeekByte(offset), EVxError, "There is no enough data to read");
  }
}

TEST(ReceiveBuffer, BufferedBytesWinOverClosing) {
  TReceiveBuffer buffer(4);
  buffer.Write(AsBytes("123456"));
  EXPECT_EQ(buffer.WaitForDataEx(7, 1ms), seConnectionTimeout);
  const TThread closer([&] { buffer.Close(); });
  // Only six bytes were written, so a wait for seven without a time limit can end only through the
  // closing.
  EXPECT_EQ(buffer.WaitForDataEx(7, kInfinite), seSocketClosed);
  EXPECT_EQ(buffer.WaitForDataEx(7, 0ms), seConnectionTimeout);
  EXPECT_EQ(buffer.WaitForDataEx(6, kInfinite), seSuccess);
}

TEST(ReceiveBuffer, TrickleDoesNotProlongTheWait) {
  TReceiveBuffer buffer(64);
  TEvent done;
  const TThread trickle([&] {
    while (!done.WaitFor(1ms)) buffer.Write(AsBytes("x"));
  });
  // If each write restarted the 50 ms, this wait would last until all 20,000 bytes had trickled
  // in.
  EXPECT_EQ(buffer.WaitForDataEx(20'000, 50ms), seConnectionTimeout);
  done.SetEvent();
}

TEST(ReceiveBuffer, HandlerFollowsEachWriteAndMayRead) {
  TReceiveBuffer buffer(2);
  std::vector<size_t> taken;
  buffer.SetOnDataReceived([&] { taken.push_back(buffer.Skip(100)); });
  // The empty write must not call the handler, or a zero would stand between 5 and 1.
  for (const char* data : {"abcde", "", "f"}) buffer.Write(AsBytes(data));
  EXPECT_EQ(taken, (std::vector<size_t>{5, 1}));
}

TEST(ReceiveBuffer, CarriesAStreamBetweenThreads) {
  const TBytes sent = ToBytes(test::RandomData().Bytes(100'000));
  TReceiveBuffer buffer(64);
  const TThread producer([&] {
    for (size_t at = 0; at < sent.size(); at += 50) buffer.Write(ByteView(sent).subspan(at, 50));
    // Closing comes after the last write and ends the loop below, which still has to drain what is
    // buffered by then.
    buffer.Close();
  });
  TMemoryStream received;
  while (buffer.WaitForData(1, kInfinite)) buffer.ReadToStream(received);
  EXPECT_TRUE(received.Bytes() == sent);
}

}  // namespace
}  // namespace tazmir
