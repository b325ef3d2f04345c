#include "security/transport/vio.h"

#include <algorithm>
#include <thread>

#include "runtime/utility.h"

namespace tazmir {
namespace {

using TEnding = TAsyncReceiveThread::TEnding;

constexpr size_t kReadAheadSize = 32768;
constexpr size_t kMinDirectRead = 2048;

// For writes that take nothing and name no reason.
constexpr int kWriteAttempts = 3;
constexpr std::chrono::milliseconds kWritePause(10);

}  // namespace

TCRVio::TCRVio() : receiver_([this] { return WaitForData(kInfinite); }, [this] { Close(); }) {}

TCRVio::~TCRVio() { CloseQuietly(); }

void TCRVio::Reopen() {
  const std::lock_guard lock(mutex_);
  closed_ = false;
  last_error_.reset();
  read_ahead_unread_ = 0;
  receiver_.Resume();
}

void TCRVio::Close() {
  std::unique_lock lock(mutex_);
  const bool was_open = !closed_.exchange(true);
  if (was_open) {
    receiver_.Suspend();
    on_close_.MarkDue();
  }
  lock.unlock();

  // The notification comes last, since it may destroy this object.
  const ScopeExit finish([this] {
    receiver_.Join();
    on_close_.Deliver(*this);
  });
  if (was_open) CloseConnection();
}

void TCRVio::CloseQuietly() noexcept {
  try {
    Close();
  } catch (...) {
    // A destructor has nobody to tell.
  }
}

size_t TCRVio::TakeReadAhead(ByteSpan buffer) {
  const size_t unread = read_ahead_unread_;
  const size_t count = std::min(unread, buffer.size());
  if (count == 0) return 0;
  CopyBytes(ByteView(read_ahead_).subspan(read_ahead_end_ - unread, count), buffer.data());
  read_ahead_unread_ = unread - count;
  return count;
}

TVioResult TCRVio::ReceiveThroughReadAhead(ByteSpan buffer) {
  read_ahead_.resize(kReadAheadSize);
  TVioResult result = Receive(read_ahead_);
  read_ahead_unread_ = read_ahead_end_ = result.Count;
  result.Count = TakeReadAhead(buffer);
  return result;
}

TVioResult TCRVio::ReadOnce(ByteSpan buffer) {
  if (const size_t count = TakeReadAhead(buffer)) return Record({count});
  CheckConnected();
  return Record(buffer.empty() ? TVioResult() : Receive(buffer));
}

size_t TCRVio::Read(ByteSpan buffer) {
  size_t done = TakeReadAhead(buffer);
  if (done == buffer.size()) return done;
  CheckConnected();

  const bool small = buffer.size() - done < kMinDirectRead;
  while (done < buffer.size()) {
    const ByteSpan rest = buffer.subspan(done);
    const size_t count = Record(small ? ReceiveThroughReadAhead(rest) : Receive(rest)).Count;
    if (count == 0) break;
    done += count;
  }
  return done;
}

TVioResult TCRVio::WriteAll(ByteView data) {
  size_t done = 0;
  int fruitless = 0;
  while (done < data.size()) {
    const TVioResult sent = Send(data.subspan(done));
    done += sent.Count;
    fruitless = sent.Count == 0 ? fruitless + 1 : 0;
    if (sent.Error || fruitless == kWriteAttempts) return Record({done, sent.Error});
    if (fruitless > 0) std::this_thread::sleep_for(kWritePause);
  }
  return Record({done});
}

size_t TCRVio::WriteNoWait(ByteView data) {
  CheckConnected();
  return Record(Send(data)).Count;
}

bool TCRVio::WaitForData(std::chrono::milliseconds timeout) {
  if (read_ahead_unread_ > 0) return true;
  CheckConnected();
  return WaitReadable(timeout);
}

bool TCRVio::WaitReadable(std::chrono::milliseconds) {
  RaiseFunctionNotOverridden("TCRVio.WaitForData");
}

TVioResult TCRVio::Record(TVioResult result) {
  SetLastError(result.Error);
  return result;
}

void TCRVio::SetLastError(std::optional<SocketException> error) {
  const std::lock_guard lock(mutex_);
  last_error_ = std::move(error);
}

std::optional<SocketException> TCRVio::LastFailure() const {
  const std::lock_guard lock(mutex_);
  return last_error_;
}

std::string TCRVio::LastError() const {
  const auto error = LastFailure();
  return error ? error->Message() : "";
}

int TCRVio::LastErrorCode() const {
  const auto error = LastFailure();
  return error ? error->ErrorCode() : 0;
}

void TCRVio::RaiseLastError() const { throw LastFailure().value_or(SocketException::Unknown()); }

void TCRVio::Fail(const SocketException& error) {
  SetLastError(error);
  throw error;
}

void TCRVio::RaiseInputOutputError() { throw Exception("Input/Output error"); }

void TCRVio::SetTimeout(int seconds) {
  SetReceiveTimeout(seconds);
  SetConnectionTimeout(seconds);
}

void TCRVio::BeginReceive(ByteSpan buffer, TCallback<void()> callback) {
  TAZMIR_CHECK(callback);
  if (receiver_.HasRequest()) RaiseInputOutputError();
  receiver_.SetRequest({std::move(callback), buffer});
}

size_t TCRVio::EndReceive() {
  const auto request = receiver_.ClearRequest();
  if (!request) RaiseInputOutputError();

  if (const size_t count = TakeReadAhead(request->buffer)) return count;
  const TVioResult result = GetConnected() ? Record(Receive(request->buffer)) : TVioResult();
  if (result.Count == 0) {
    receiver_.Terminate(TEnding::kClose);
    if (result.Error && !IsClosed()) throw SocketException(*result.Error);
  }
  return result.Count;
}

void TCRVio::SetAsyncReceive(bool on) {
  if (!on) {
    receiver_.ClearRequest();
    return;
  }
  receiver_.SetRequest({[this] {
    if (const TVioEvent handler = GetOnAsyncReceive()) handler(*this);
  }});
}

TVioEvent TCRVio::GetOnAsyncReceive() const {
  const std::lock_guard lock(mutex_);
  return on_async_receive_;
}

void TCRVio::SetOnAsyncReceive(TVioEvent handler) {
  const std::lock_guard lock(mutex_);
  std::swap(on_async_receive_, handler);
}

void TCRVio::TerminateAsyncThread() { receiver_.Terminate(TEnding::kLeaveOpen); }

}  // namespace tazmir
