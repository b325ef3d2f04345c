/*
 * Checks the in-memory pipe that carries bytes from a writer to a reader. The writer fills memory
 * and flushes it, and the reader receives a buffer, then reports how far it has consumed and
 * examined it. A flush waits once too many bytes are unread, and goes on when the reader has taken
 * enough. Either end may complete, cancel a wait or set a callback, and a pipe can be reset after
 * both have completed.
 */
#include "security/base/buffers/pipe.h"

#include <gtest/gtest.h>

#include "foundation/async/cancellation_token.h"
#include "foundation/errors.h"
#include "random_data.h"
#include "runtime/thread.h"
#include "security/base/buffers/streams.h"
#include "support/allocations/allocation_count.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;

// The second and third values are the thresholds at which the writer pauses and resumes; a pause
// threshold of 0 turns pausing off.
constexpr TVxPipeOptions kNeverPauses{4096, 0, 0};

// Consumes `count` bytes, or all when there are fewer.
std::string Take(TVxPipeReader& reader, size_t count = SIZE_MAX) {
  // Read waits until there is data or the writer has completed, so an empty result means that the
  // stream has ended, unless count is 0 or the read was cancelled. The text is copied out before
  // AdvanceTo, which gives up the consumed bytes.
  const TVxReadOnlySequence all = reader.Read().Buffer;
  const TVxReadOnlySequence taken = all.Slice(0, std::min(count, all.GetLength()));
  std::string text(AsText(taken.ToArray()));
  reader.AdvanceTo(taken.GetEnd());
  return text;
}

class Pipe : public testing::Test {
 protected:
  // Has to be declared before the two references, since members are initialised in this order. The
  // writer pauses at 100 unread bytes and resumes below 50.
  TVxPipe pipe_{{4096, 100, 50}};
  TVxPipeReader& reader_ = pipe_.Reader();
  TVxPipeWriter& writer_ = pipe_.Writer();
};

TEST(PipeModel, RandomOperationsMatchAString) {
  test::RandomData random;
  const std::string noise = random.Bytes(30'000);
  TVxPipe pipe(kNeverPauses);
  // The model: bytes the reader can see, bytes written but not yet flushed, and how many of the
  // visible ones have been examined.
  std::string flushed;
  std::string unflushed;
  size_t examined = 0;
  TVxMemoryRef memory;

  for (int round = 0; round < 5000; ++round) {
    // The default branch takes both 3 and 4, so reads come up twice as often as each other step.
    switch (random.UpTo(4)) {
      case 0:
        memory = pipe.Writer().GetMemory(random.UpTo(1) * random.UpTo(5000));
        break;
      case 1: {
        const size_t count = random.UpTo(1) ? memory.size() : random.UpTo(memory.size());
        const auto data = std::string_view(noise).substr(random.UpTo(10'000), count);
        CopyBytes(AsBytes(data), memory.data());
        pipe.Writer().Advance(count);
        // What remains can be filled by a later step, so one GetMemory may serve several Advances.
        memory = memory.subspan(count);
        unflushed += data;
        break;
      }
      case 2: {
        const std::string data = noise.substr(round, random.UpTo(1) * random.UpTo(9000));
        pipe.Writer().Write(AsBytes(data));
        // Write also flushes what was advanced before it, and those bytes come first.
        flushed += std::exchange(unflushed, "") + data;
        // Memory obtained before the Write must not be filled afterwards.
        memory = {};
        break;
      }
      default: {
        const auto result = pipe.Reader().TryRead();
        // A read succeeds only if there are bytes not yet examined, but the buffer then starts at
        // the first unconsumed byte and shows the examined ones again.
        ASSERT_EQ(result.has_value(), examined < flushed.size());
        if (!result) break;
        const TVxReadOnlySequence& buffer = result->Buffer;
        ASSERT_TRUE(AsText(buffer.ToArray()) == flushed);
        // The examined position may never move back, so it grows from its old value; the consumed
        // one may not pass it.
        examined =
            random.UpTo(1) ? flushed.size() : examined + random.UpTo(flushed.size() - examined);
        const size_t consumed = random.UpTo(1) ? examined : random.UpTo(examined);
        pipe.Reader().AdvanceToExamined(buffer.GetPositionFromStart(consumed),
                                        buffer.Slice(0, examined).GetEnd());
        flushed.erase(0, consumed);
        // Consumed bytes leave the front, so the examined count shifts with them.
        examined -= consumed;
      }
    }
  }
}

TEST(PipeModel, CarriesAStreamBetweenThreadsUnderBackPressure) {
  const std::string sent = test::RandomData().Bytes(500'000);
  TVxPipe pipe({4096, 6000, 2000});
  const TThread producer([&] {
    // Pieces of 700 are read back in pieces of up to 1100, so the borders of writes and reads do
    // not coincide.
    for (size_t at = 0; at < sent.size(); at += 700) {
      pipe.Writer().Write(AsBytes(std::string_view(sent).substr(at, 700)));
    }
    // Without this the reader's last Take would wait forever.
    pipe.Writer().Complete();
  });
  std::string received;
  for (std::string piece; !(piece = Take(pipe.Reader(), 1100)).empty();) received += piece;
  EXPECT_TRUE(received == sent);
}

TEST(PipeModel, AllocatesNothingOnceWarm) {
  const TBytes data(20'000);
  TVxPipe pipe(kNeverPauses);
  const auto allocations_of_a_round = [&] {
    const size_t before = test::AllocationCount();
    pipe.Writer().Write(data);
    // Consuming everything lets the pipe use its buffers again in the next round.
    pipe.Reader().AdvanceTo(pipe.Reader().Read().Buffer.GetEnd());
    return test::AllocationCount() - before;
  };
  EXPECT_GT(allocations_of_a_round(), 0U);
  for (int round = 0; round < 10; ++round) EXPECT_EQ(allocations_of_a_round(), 0U);
}

TEST(PipeModel, WriterPausesAndResumesAtItsThresholds) {
  // Thresholds of -1 select the defaults, a resume value of 0 acts as 1, and one above the pause
  // value is lowered to it.
  const struct {
    TVxPipeOptions options;
    size_t pause, resume;
  } cases[] = {{{4096, 100, 50}, 100, 50},
               {{4096, -1, -1}, 262'144, 65'536},
               {{4096, 100, 0}, 100, 1},
               {{4096, 100, 500}, 100, 100}};
  for (const auto& [options, pause, resume] : cases) {
    TVxPipe pipe(options);
    pipe.Writer().Write(TBytes(pause - 1), 0ms);
    // The byte that reaches the threshold makes the flush wait, but it stays in the pipe after the
    // timeout.
    EXPECT_RAISES(pipe.Writer().Write(TBytes(1), 1ms), OperationCanceledException,
                  "The writing timed out after 1 milliseconds");
    bool resumed = false;
    pipe.Writer().SetContinuation([&] { resumed = true; });
    // With 100 and 50 this leaves exactly 50 unread bytes, which is not yet enough; one more makes
    // it 49 and wakes the writer.
    Take(pipe.Reader(), pause - resume);
    EXPECT_TRUE(pipe.IsWriterWaiting() && !resumed) << pause << " " << resume;
    Take(pipe.Reader(), 1);
    EXPECT_TRUE(!pipe.IsWriterWaiting() && resumed) << pause << " " << resume;
  }
}

TEST_F(Pipe, CancelEndsOneWaitOnly) {
  // The cancellation may come before or during the Read and ends it either way. The next Read
  // shows that it has been used up.
  const TThread canceller([&] { reader_.CancelPendingRead(); });
  const TVxReadResult result = reader_.Read();
  EXPECT_TRUE(result.IsCanceled && result.Buffer.IsEmpty());
  EXPECT_RAISES(reader_.Read(1ms), OperationCanceledException,
                "The reading timed out after 1 milliseconds");

  // Cancelled ahead of time, so the Write returns at once although its 100 bytes reach the
  // threshold. The writer is still paused afterwards, hence the error from GetFlushResult.
  writer_.CancelPendingFlush();
  EXPECT_TRUE(writer_.Write(TBytes(100)).IsCanceled);
  EXPECT_RAISES(writer_.GetFlushResult(), InvalidOperationException,
                "Can not GetResult unless awaiter is completed");
  const TThread consumer([&] { reader_.Complete(); });
  EXPECT_TRUE(writer_.Flush().IsCompleted);
}

TEST_F(Pipe, TokenEndsAWaitAndIsLetGoAfterwards) {
  TVxCancellationToken token;
  // This pipe is gone after the statement while the token lives on, so the later Cancel must not
  // reach for it.
  EXPECT_THROW((void)TVxPipe().Reader().Read(1ms, &token), OperationCanceledException);
  const TThread canceller([&] { token.Cancel(); });
  EXPECT_RAISES(reader_.Read(kInfinite, &token), OperationCanceledException, "Operation canceled");
  // The token is already cancelled, yet the bytes have been written by the time the error is
  // raised.
  EXPECT_RAISES(writer_.Write(AsBytes("kept"), kInfinite, &token), OperationCanceledException,
                "Operation canceled");
  EXPECT_EQ(Take(reader_), "kept");
}

TEST_F(Pipe, ContinuationMayReadAndSoUnpauseTheFlushThatCallsIt) {
  std::string received;
  reader_.SetContinuation([&] { received = Take(reader_); });
  // The flush calls the reader's continuation, which takes all 200 bytes. With nothing left unread
  // the writer need not pause, so even a zero timeout does not raise.
  writer_.Write(TBytes(200, 'x'), 0ms);
  EXPECT_EQ(received, std::string(200, 'x'));
}

TEST_F(Pipe, CompletionErrorIsRaisedOnceAheadOfTheData) {
  // The stream writes without flushing, so the reader sees nothing until Complete makes the bytes
  // visible.
  TVxPipeWriterStream(writer_).WriteBuffer(AsBytes("tail"));
  EXPECT_FALSE(reader_.TryRead());
  writer_.Complete(std::make_exception_ptr(EConvertError("broken")));
  // A callback set after the completion is not handed the error, which is left for the next Read
  // to raise.
  reader_.OnWriterCompleted([](std::exception_ptr error) { EXPECT_FALSE(error); });
  EXPECT_RAISES(reader_.Read(), EConvertError, "broken");
  const TVxReadResult result = reader_.Read();
  EXPECT_TRUE(result.IsCompleted);
  EXPECT_EQ(AsText(result.Buffer.ToArray()), "tail");
}

TEST_F(Pipe, CompletionCallbackTakesTheError) {
  std::exception_ptr heard;
  // Set before the completion, the callback receives the error, and the Write below reports
  // completion without raising or waiting.
  writer_.OnReaderCompleted([&](std::exception_ptr error) { heard = error; });
  reader_.Complete(std::make_exception_ptr(EAbort()));
  EXPECT_TRUE(heard);
  EXPECT_TRUE(writer_.Write(TBytes(200), 0ms).IsCompleted);
}

TEST_F(Pipe, MisuseRaisesAndChangesNothing) {
  using Invalid = InvalidOperationException;
  EXPECT_RAISES(reader_.AdvanceTo({}), Invalid, "No reading operation to complete");
  EXPECT_RAISES(writer_.Advance(writer_.GetMemory().size() + 1), ArgumentException, "Count");
  writer_.Write(AsBytes("abcdef"));

  const TVxReadOnlySequence buffer = reader_.Read().Buffer;
  const auto at = [&](size_t offset) { return buffer.GetPositionFromStart(offset); };
  EXPECT_RAISES(reader_.TryRead(), Invalid, "Reading is already in progress");
  EXPECT_RAISES(reader_.AdvanceToExamined(at(2), at(1)), Invalid,
                "The examined position must be greater than or equal to the consumed position");
  // Consumes ab and examines up to d, so ef remains unexamined and the next TryRead succeeds.
  // Offsets still count from a.
  reader_.AdvanceToExamined(at(2), at(4));
  ASSERT_TRUE(reader_.TryRead());
  EXPECT_RAISES(reader_.AdvanceTo(at(3)), Invalid,
                "The examined position cannot be less than the previously examined position");
  EXPECT_RAISES(reader_.AdvanceToExamined(at(1), at(4)), Invalid,
                "The PipeReader has already advanced past the provided position");
  // The refused calls left the read open, so it can still be ended properly.
  reader_.AdvanceTo(at(4));
  EXPECT_EQ(Take(reader_), "ef");
}

TEST_F(Pipe, CompletedEndsRefuseWorkUntilReset) {
  using Invalid = InvalidOperationException;
  writer_.Write(AsBytes("dropped"));
  writer_.Complete();
  // One completed end is not enough for a reset.
  EXPECT_RAISES(pipe_.Reset(), Invalid,
                "Both reader and writer has to be completed to be able to reset the pipe");
  reader_.Complete(std::make_exception_ptr(EAbort()));
  EXPECT_RAISES(writer_.Advance(1), Invalid, "Writing is not allowed after writer was completed");
  EXPECT_RAISES(reader_.TryRead(), Invalid, "Reading is not allowed after reader was completed");

  // Clears the completion of both ends, the reader's error and the unread bytes, so the pipe works
  // like a new one.
  pipe_.Reset();
  EXPECT_TRUE(pipe_.IsReaderWaiting());
  writer_.Write(AsBytes("again"));
  EXPECT_EQ(Take(reader_), "again");
}

TEST(DuplexPipe, EndOutlivesTheOther) {
  // Only a copy of the second end leaves the lambda. It must keep both pipes alive, as it still
  // reads what the first end wrote and writes to where nobody reads any more.
  TVxDuplexPipe second = [] {
    TVxDuplexPipePair pair = TVxDuplexPipe::CreatePair();
    pair.Second.Writer.Write(AsBytes("ping"));
    pair.First.Writer.Write(AsBytes(Take(pair.First.Reader) + " pong"));
    return pair.Second;
  }();
  second.Writer.Write(AsBytes("unheard"));
  EXPECT_EQ(Take(second.Reader), "ping pong");
}

}  // namespace
}  // namespace tazmir
