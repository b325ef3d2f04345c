#include "security/base/buffers/pipe.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "foundation/async/cancellation_token.h"
#include "foundation/errors.h"
#include "runtime/enum_set.h"
#include "runtime/format.h"
#include "security/base/buffers/segment_queue.h"
#include "security/base/timed_wait.h"

namespace tazmir {

using std::chrono::milliseconds;
using TPipeLock = std::unique_lock<std::mutex>;

enum class TVxPipeState { sAwaiting, sCanceled, sComplited };
using enum TVxPipeState;

// How far the reader is with its last result. A cancelled one need not be advanced over.
enum class TReadOperation { soNone, soReading, soTryReading };

// What the pipe knows of its reader, or of its writer.
struct TPipeSide {
  [[nodiscard]] bool MustWait() const {
    return state.Contains(sAwaiting) && !state.Contains(sCanceled);
  }
  [[nodiscard]] bool Completed() const { return state.Contains(sComplited); }

  // These return the continuation that is now due.
  [[nodiscard]] TVxContinuation Resume() {
    state.Exclude(sAwaiting);
    return Wake();
  }
  [[nodiscard]] TVxContinuation Cancel() {
    state.Include(sCanceled);
    return Wake();
  }
  [[nodiscard]] TVxContinuation Wake() {
    woken.notify_all();
    return std::exchange(continuation, nullptr);
  }

  const char* const activity;  // For messages.
  TEnumSet<TVxPipeState> state{};
  std::condition_variable woken{};
  TVxContinuation continuation{};
  TVxCompletionCallback on_completed{};  // The other side's interest in this one's completion.
  std::exception_ptr error{};            // What this side completed with, until it is delivered.
};

namespace {

int64_t ResolveThreshold(int64_t threshold, size_t default_bytes) {
  return threshold == TVxPipeOptions::kDefault ? static_cast<int64_t>(default_bytes) : threshold;
}

void RunUnlocked(TPipeLock& lock, const TVxContinuation& continuation) {
  if (!continuation) return;
  lock.unlock();
  continuation();
}

// The result of one side, apart from any data.
TVxFlushResult TakeOutcome(TPipeSide& side, TPipeSide& other) {
  if (side.MustWait()) {
    throw InvalidOperationException("Can not GetResult unless awaiter is completed");
  }
  const bool canceled = side.state.Contains(sCanceled);
  side.state.Exclude(sCanceled);
  if (other.error) std::rethrow_exception(std::exchange(other.error, nullptr));
  return {.IsCanceled = canceled, .IsCompleted = other.Completed()};
}

}  // namespace

// The state that both ends share. All of it is guarded by `mutex`; a function that is given the
// lock may release it.
struct TPipeCore {
  explicit TPipeCore(const TVxPipeOptions& options) : queue(options.MinimumSegmentSize) {
    const size_t segment = options.MinimumSegmentSize;
    if (const int64_t pause = ResolveThreshold(options.PauseWriterThreshold, 64 * segment);
        pause > 0) {
      const int64_t resume = ResolveThreshold(options.ResumeWriterThreshold, 16 * segment);
      pause_threshold = static_cast<size_t>(pause);
      resume_threshold = static_cast<size_t>(std::clamp<int64_t>(resume, 1, pause));
    }
  }

  [[nodiscard]] TPipeLock LockForReading() {
    TPipeLock lock(mutex);
    if (reader.Completed()) {
      throw InvalidOperationException("Reading is not allowed after reader was completed");
    }
    return lock;
  }

  [[nodiscard]] TPipeLock LockForWriting() {
    TPipeLock lock(mutex);
    if (writer.Completed()) {
      throw InvalidOperationException("Writing is not allowed after writer was completed");
    }
    return lock;
  }

  // Returns the reader's continuation when that is due.
  [[nodiscard]] TVxContinuation Commit() {
    const size_t before = queue.UnexaminedLength();
    if (!queue.Commit()) return nullptr;
    if (before < pause_threshold && pause_threshold <= queue.UnexaminedLength() &&
        !reader.Completed()) {
      writer.state.Include(sAwaiting);
    }
    return reader.Resume();
  }

  [[nodiscard]] TVxReadResult TakeReadResult() {
    if (read_operation == TReadOperation::soReading) {
      throw InvalidOperationException("Reading is already in progress");
    }
    const TVxFlushResult outcome = TakeOutcome(reader, writer);
    read_operation = outcome.IsCanceled ? TReadOperation::soTryReading : TReadOperation::soReading;
    return {outcome.IsCanceled, outcome.IsCompleted, queue.Readable()};
  }

  // Returns, with the lock held, once `side` has a result.
  void Await(TPipeLock& lock, TPipeSide& side, milliseconds timeout, TVxCancellationToken* token) {
    const auto canceled = [token] { return token && token->IsCancellationRequested(); };
    if (side.MustWait()) {
      // The token may call back at once, and unregistering waits for a running callback.
      lock.unlock();
      {
        const TCancellationRegistration registration(token, token ? Waker(side) : nullptr);
        TPipeLock waiting(mutex);
        TimedWait(side.woken, waiting, timeout, [&] { return !side.MustWait() || canceled(); });
      }
      lock.lock();
    }
    if (canceled()) throw OperationCanceledException();
    if (side.MustWait()) {
      throw OperationCanceledException(
          Format("The %s timed out after %d milliseconds", side.activity, timeout.count()));
    }
  }

  [[nodiscard]] TCancelCallback Waker(TPipeSide& side) {
    return [this, &side] {
      const TPipeLock lock(mutex);
      side.woken.notify_all();
    };
  }

  void Complete(TPipeLock& lock, TPipeSide& side, std::exception_ptr error,
                const TVxContinuation& continuation) {
    side.state.Include(sComplited);
    if (reader.Completed() && writer.Completed()) queue.Clear();
    const TVxCompletionCallback callback = std::exchange(side.on_completed, nullptr);
    if (!callback) side.error = std::exchange(error, nullptr);
    lock.unlock();
    if (callback) callback(std::move(error));
    if (continuation) continuation();
  }

  void CancelPending(TPipeSide& side) {
    TPipeLock lock(mutex);
    RunUnlocked(lock, side.Cancel());
  }

  void SetContinuation(TPipeSide& side, TVxContinuation continuation) {
    TPipeLock lock(mutex);
    if (side.MustWait()) {
      side.continuation.swap(continuation);
    } else {
      RunUnlocked(lock, continuation);
    }
  }

  void OnCompleted(TPipeSide& side, TVxCompletionCallback callback) {
    if (!callback) throw ArgumentException("Event");
    TPipeLock lock(mutex);
    if (side.Completed()) {
      lock.unlock();
      callback(nullptr);
    } else {
      side.on_completed.swap(callback);
    }
  }

  std::mutex mutex;
  TSegmentQueue queue;
  size_t pause_threshold = 0;  // Both are 0 in a pipe that never pauses.
  size_t resume_threshold = 0;
  TPipeSide reader{.activity = "reading", .state = {sAwaiting}};
  TPipeSide writer{.activity = "writing"};
  TReadOperation read_operation = TReadOperation::soNone;
};

std::optional<TVxReadResult> TVxPipeReader::TryRead() {
  const TPipeLock lock = core_->LockForReading();
  if (core_->reader.MustWait()) return std::nullopt;
  return core_->TakeReadResult();
}

TVxReadResult TVxPipeReader::Read(milliseconds timeout, TVxCancellationToken* token) {
  TPipeLock lock = core_->LockForReading();
  core_->Await(lock, core_->reader, timeout, token);
  return core_->TakeReadResult();
}

TVxReadResult TVxPipeReader::GetReadResult() {
  const TPipeLock lock = core_->LockForReading();
  return core_->TakeReadResult();
}

void TVxPipeReader::AdvanceToExamined(TVxSequencePosition consumed, TVxSequencePosition examined) {
  TPipeCore& core = *core_;
  TPipeLock lock = core.LockForReading();
  if (core.read_operation == TReadOperation::soNone) {
    throw InvalidOperationException("No reading operation to complete");
  }
  core.queue.AdvanceReader(consumed, examined);
  core.read_operation = TReadOperation::soNone;

  const size_t unexamined = core.queue.UnexaminedLength();
  if (unexamined == 0 && !core.writer.Completed()) core.reader.state.Include(sAwaiting);
  if (unexamined < core.resume_threshold) RunUnlocked(lock, core.writer.Resume());
}

void TVxPipeReader::CancelPendingRead() { core_->CancelPending(core_->reader); }

void TVxPipeReader::Complete(std::exception_ptr error) {
  TPipeLock lock(core_->mutex);
  core_->read_operation = TReadOperation::soNone;
  core_->Complete(lock, core_->reader, std::move(error), core_->writer.Resume());
}

void TVxPipeReader::SetContinuation(TVxContinuation continuation) {
  core_->SetContinuation(core_->reader, std::move(continuation));
}

void TVxPipeReader::OnWriterCompleted(TVxCompletionCallback callback) {
  core_->OnCompleted(core_->writer, std::move(callback));
}

TVxMemoryRef TVxPipeWriter::GetMemory(size_t size_hint) {
  const TPipeLock lock = core_->LockForWriting();
  if (!std::in_range<int32_t>(size_hint)) throw ArgumentException("SizeHint");
  return core_->queue.GetMemory(size_hint);
}

void TVxPipeWriter::Advance(size_t count) {
  const TPipeLock lock = core_->LockForWriting();
  core_->queue.Advance(count);
}

void TVxPipeWriter::Append(ByteView data) {
  const TPipeLock lock = core_->LockForWriting();
  while (!data.empty()) {
    const TVxMemoryRef memory = core_->queue.GetMemory(0);
    const size_t count = std::min(data.size(), memory.size());
    TVxMemoryRefHelper::CopySpan(data.first(count), memory);
    core_->queue.Advance(count);
    data = data.subspan(count);
  }
}

TVxFlushResult TVxPipeWriter::Flush(milliseconds timeout, TVxCancellationToken* token) {
  const std::shared_ptr<TPipeCore> core = core_;  // The continuation may destroy this end.
  TPipeLock lock(core->mutex);
  RunUnlocked(lock, core->Commit());
  if (!lock) lock.lock();
  core->Await(lock, core->writer, timeout, token);
  return TakeOutcome(core->writer, core->reader);
}

TVxFlushResult TVxPipeWriter::Write(ByteView data, milliseconds timeout,
                                    TVxCancellationToken* token) {
  Append(data);
  return Flush(timeout, token);
}

TVxFlushResult TVxPipeWriter::GetFlushResult() {
  const TPipeLock lock(core_->mutex);
  return TakeOutcome(core_->writer, core_->reader);
}

void TVxPipeWriter::CancelPendingFlush() { core_->CancelPending(core_->writer); }

void TVxPipeWriter::Complete(std::exception_ptr error) {
  TPipeLock lock(core_->mutex);
  const TVxContinuation continuation = core_->reader.Resume();
  core_->queue.Commit();
  core_->Complete(lock, core_->writer, std::move(error), continuation);
}

void TVxPipeWriter::SetContinuation(TVxContinuation continuation) {
  core_->SetContinuation(core_->writer, std::move(continuation));
}

void TVxPipeWriter::OnReaderCompleted(TVxCompletionCallback callback) {
  core_->OnCompleted(core_->reader, std::move(callback));
}

TVxPipe::TVxPipe(const TVxPipeOptions& options)
    : core_(std::make_shared<TPipeCore>(options)), reader_(core_), writer_(core_) {}

bool TVxPipe::IsReaderWaiting() const {
  const TPipeLock lock(core_->mutex);
  return core_->reader.MustWait();
}

bool TVxPipe::IsWriterWaiting() const {
  const TPipeLock lock(core_->mutex);
  return core_->writer.MustWait();
}

bool TVxPipe::IsReaderCompleted() const {
  const TPipeLock lock(core_->mutex);
  return core_->reader.Completed();
}

bool TVxPipe::IsWriterCompleted() const {
  const TPipeLock lock(core_->mutex);
  return core_->writer.Completed();
}

void TVxPipe::Reset() {
  const TPipeLock lock(core_->mutex);
  if (!core_->reader.Completed() || !core_->writer.Completed()) {
    throw InvalidOperationException(
        "Both reader and writer has to be completed to be able to reset the pipe");
  }
  for (TPipeSide* side : {&core_->reader, &core_->writer}) {
    side->state = {};
    side->continuation = nullptr;
    side->error = nullptr;
  }
  core_->reader.state.Include(sAwaiting);
  core_->read_operation = TReadOperation::soNone;
}

TVxDuplexPipePair TVxDuplexPipe::CreatePair(const TVxPipeOptions& options) {
  TVxPipe to_first(options);
  TVxPipe to_second(options);
  return {.First = {to_first.Reader(), to_second.Writer()},
          .Second = {to_second.Reader(), to_first.Writer()}};
}

}  // namespace tazmir
