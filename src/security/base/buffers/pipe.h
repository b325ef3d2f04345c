// A pipe of bytes in memory, from one writing thread to one reading thread.
//
// The writer fills memory that the pipe hands out, and flushes it. The reader gets a view of all
// that is flushed, and then says how much it has consumed. Nothing is copied on the way, and a
// steady stream allocates nothing.
//
// Continuations and completion callbacks run on the thread that causes them, with no lock held.
// Using an end after completing it raises InvalidOperationException.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/event.h"
#include "security/base/buffers/memory_ref.h"
#include "security/base/buffers/sequence.h"

namespace tazmir {

class TVxCancellationToken;
struct TPipeCore;

struct TVxPipeOptions {
  // As a threshold: 64 segments for pausing, and 16 for resuming.
  static constexpr int64_t kDefault = -1;

  size_t MinimumSegmentSize = 4096;

  // A flush waits once this many bytes are unexamined; 0 means never. It goes on when they fall
  // below the resume threshold, which is kept between 1 and the pause threshold.
  int64_t PauseWriterThreshold = kDefault;
  int64_t ResumeWriterThreshold = kDefault;
};

struct TVxFlushResult {
  bool IsCanceled = false;
  bool IsCompleted = false;  // The reader is done.
};

struct TVxReadResult {
  bool IsCanceled = false;
  bool IsCompleted = false;    // The writer is done.
  TVxReadOnlySequence Buffer;  // Valid until the reader advances or completes.
};

using TVxContinuation = std::function<void()>;
using TVxCompletionCallback = std::function<void(std::exception_ptr error)>;

// The reading end. Copies are the same end, and each keeps the pipe alive.
class TVxPipeReader {
 public:
  // There is a result when there are unexamined bytes, the writer has completed or the read was
  // cancelled. Advance after each result that is not a cancelled one, before the next read.
  //
  // Read raises OperationCanceledException when the time runs out or the token is cancelled, and
  // changes nothing then. GetReadResult is for a continuation: it raises when there is no result.
  [[nodiscard]] std::optional<TVxReadResult> TryRead();
  [[nodiscard]] TVxReadResult Read(std::chrono::milliseconds timeout = kInfinite,
                                   TVxCancellationToken* token = nullptr);
  [[nodiscard]] TVxReadResult GetReadResult();

  // Frees the bytes before `consumed`. Those between it and `examined` stay, but do not make for
  // another result by themselves.
  void AdvanceTo(TVxSequencePosition consumed) { AdvanceToExamined(consumed, consumed); }
  void AdvanceToExamined(TVxSequencePosition consumed, TVxSequencePosition examined);

  // Makes the waiting read, or else the next, return as cancelled. For any thread.
  void CancelPendingRead();

  // An error is delivered once: to OnReaderCompleted, or else by being raised from the next flush.
  void Complete(std::exception_ptr error = nullptr);

  // Called once when there is a result, which may be at once.
  void SetContinuation(TVxContinuation continuation);

  // Called once when the writer completes; at once, and without an error, if it already has.
  void OnWriterCompleted(TVxCompletionCallback callback);

 private:
  friend class TVxPipe;
  explicit TVxPipeReader(std::shared_ptr<TPipeCore> core) : core_(std::move(core)) {}

  std::shared_ptr<TPipeCore> core_;
};

// The writing end. Copies are the same end, and each keeps the pipe alive.
class TVxPipeWriter {
 public:
  // At least `size_hint` bytes and at least one, to be filled and advanced over before the next
  // GetMemory or flush.
  [[nodiscard]] TVxMemoryRef GetMemory(size_t size_hint = 0);
  void Advance(size_t count);

  // Makes the advanced bytes readable, then waits while the writer is paused. They stay readable
  // when it raises OperationCanceledException, for the time-out or the token.
  TVxFlushResult Flush(std::chrono::milliseconds timeout = kInfinite,
                       TVxCancellationToken* token = nullptr);

  // Copies `data` in and flushes.
  TVxFlushResult Write(ByteView data, std::chrono::milliseconds timeout = kInfinite,
                       TVxCancellationToken* token = nullptr);

  // Copies `data` in without flushing.
  void Append(ByteView data);

  // For a continuation: raises while the writer is paused.
  TVxFlushResult GetFlushResult();

  // Makes the waiting flush, or else the next, return as cancelled. For any thread.
  void CancelPendingFlush();

  // Flushes. An error is delivered once: to OnWriterCompleted, or else by being raised from the
  // next read, ahead of the buffered bytes.
  void Complete(std::exception_ptr error = nullptr);

  // Called once when the writer is not paused, which may be at once.
  void SetContinuation(TVxContinuation continuation);

  // Called once when the reader completes; at once, and without an error, if it already has.
  void OnReaderCompleted(TVxCompletionCallback callback);

 private:
  friend class TVxPipe;
  explicit TVxPipeWriter(std::shared_ptr<TPipeCore> core) : core_(std::move(core)) {}

  std::shared_ptr<TPipeCore> core_;
};

class TVxPipe {
 public:
  explicit TVxPipe(const TVxPipeOptions& options = {});
  TVxPipe(const TVxPipe&) = delete;
  TVxPipe& operator=(const TVxPipe&) = delete;

  [[nodiscard]] TVxPipeReader& Reader() { return reader_; }
  [[nodiscard]] TVxPipeWriter& Writer() { return writer_; }

  // Whether a read, or a flush, would have to wait.
  [[nodiscard]] bool IsReaderWaiting() const;
  [[nodiscard]] bool IsWriterWaiting() const;

  [[nodiscard]] bool IsReaderCompleted() const;
  [[nodiscard]] bool IsWriterCompleted() const;

  // Makes the pipe like new. Both ends must have completed.
  void Reset();

 private:
  std::shared_ptr<TPipeCore> core_;
  TVxPipeReader reader_;
  TVxPipeWriter writer_;
};

struct TVxDuplexPipePair;

// One end of a two-way connection. It stays usable when the other end is gone.
struct TVxDuplexPipe {
  TVxPipeReader Reader;
  TVxPipeWriter Writer;

  // Two ends, each of which reads what the other writes.
  [[nodiscard]] static TVxDuplexPipePair CreatePair(const TVxPipeOptions& options = {});
};

struct TVxDuplexPipePair {
  TVxDuplexPipe First;
  TVxDuplexPipe Second;
};

}  // namespace tazmir
