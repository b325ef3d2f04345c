#include "security/transport/web_handler.h"

#include <algorithm>

#include "foundation/async/cancellation_token.h"
#include "foundation/text/encoding.h"
#include "runtime/stream.h"
#include "runtime/utility.h"
#include "security/base/error.h"
#include "security/transport/socket_exception.h"

namespace tazmir {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr size_t kWriteBufferSize = 16384;
constexpr size_t kMinDirectRemainder = 14336;
constexpr size_t kReadBlockSize = 32768;
constexpr size_t kMinDirectRead = 2048;

const Encoding& OrDefault(const Encoding* encoding) {
  return encoding ? *encoding : Encoding::Default();
}

}  // namespace

TCRWebHandler::TCRWebHandler() : in_(kReadBlockSize) {}

void TCRWebHandler::WriteThrough(ByteView data) {
  if (Write(data) < data.size()) throw EVxError(TVxErrorCode::seCannotWriteSocketData);
}

void TCRWebHandler::WritePending() {
  // Some of it may have gone out before a failure, so it is never sent again.
  const ScopeExit forget([this] { out_.clear(); });
  if (!out_.empty()) WriteThrough(out_);
}

void TCRWebHandler::FlushWriteBuffer() {
  buffering_ = false;
  WritePending();
}

size_t TCRWebHandler::WriteBuffer(ByteView data) {
  if (!buffering_) return Write(data);

  if (out_.empty() && data.size() >= kWriteBufferSize) {
    WriteThrough(data);
    return data.size();
  }
  const size_t fitting = std::min(data.size(), kWriteBufferSize - out_.size());
  Append(out_, data.first(fitting));
  if (out_.size() == kWriteBufferSize) WritePending();

  if (const ByteView rest = data.subspan(fitting); rest.size() >= kMinDirectRemainder) {
    WriteThrough(rest);
  } else {
    Append(out_, rest);
  }
  return data.size();
}

void TCRWebHandler::WriteBytes(ByteView data) {
  if (WriteBuffer(data) < data.size()) throw EVxError(TVxErrorCode::seCannotWriteSocketData);
}

void TCRWebHandler::WriteLine(std::string_view text, const Encoding* encoding) {
  WriteBytes(OrDefault(encoding).GetBytes(std::string(text).append(kLineEnd)));
}

bool TCRWebHandler::WaitForData(std::chrono::milliseconds timeout) {
  return BufferedCount() > 0 || WaitForChannel(timeout);
}

void TCRWebHandler::ClearReadBuffer() {
  in_position_ = in_end_ = 0;
  in_.resize(kReadBlockSize);
  in_.shrink_to_fit();
}

// The view lasts until the next ReadMore.
ByteView TCRWebHandler::Take(size_t count) {
  const ByteView taken = Unread().first(std::min(count, BufferedCount()));
  in_position_ += taken.size();
  return taken;
}

// One read of the channel. The buffer grows by a block when `wanted` more bytes would not fit.
size_t TCRWebHandler::ReadMore(size_t wanted) {
  if (in_position_ == in_end_ || in_position_ >= kReadBlockSize) {
    CopyBytes(Unread(), in_.data());
    in_end_ -= std::exchange(in_position_, 0);
  }
  if (wanted > in_.size() - in_end_) in_.resize(in_.size() + kReadBlockSize);

  const size_t count = Read(ByteSpan(in_).subspan(in_end_));
  in_end_ += count;
  return count;
}

size_t TCRWebHandler::FillReadBuffer(size_t count, std::chrono::milliseconds timeout) {
  if (BufferedCount() < count && (timeout.count() < 0 || WaitForChannel(timeout))) {
    ReadMore(count - BufferedCount());
  }
  return BufferedCount();
}

template <class Sink>
size_t TCRWebHandler::ReadThroughBuffer(size_t count, Sink sink) {
  const ByteView buffered = Take(count);
  sink(buffered);
  if (buffered.size() == count) return count;

  ReadMore(1);
  const ByteView fresh = Take(count - buffered.size());
  sink(fresh);
  return buffered.size() + fresh.size();
}

size_t TCRWebHandler::ReadBuffer(ByteSpan buffer) {
  const auto copy_out = [&buffer](ByteView bytes) {
    CopyBytes(bytes, buffer.data());
    buffer = buffer.subspan(bytes.size());
  };
  const size_t buffered = BufferedCount();
  if (buffer.size() < buffered + kMinDirectRead) return ReadThroughBuffer(buffer.size(), copy_out);

  copy_out(Take(buffered));
  return buffered + Read(buffer);
}

size_t TCRWebHandler::ReadToStream(TStream& stream, size_t count) {
  return ReadThroughBuffer(count, [&stream](ByteView bytes) { stream.WriteBuffer(bytes); });
}

size_t TCRWebHandler::Skip(size_t count) {
  return ReadThroughBuffer(count, [](ByteView) {});
}

std::string TCRWebHandler::ReadLineEx(const Encoding* encoding, const TVxCancellationToken* token) {
  if (!GetConnected()) return {};

  size_t length = AsText(Unread()).find(kLineEnd);
  while (length == std::string_view::npos) {
    const size_t scanned = BufferedCount();
    if (scanned >= kMaxLineSize) throw Exception("Read string is too large to process");
    if (ReadMore(1) == 0) {
      Disconnect();
      throw SocketException::Unknown();
    }
    if (token) token->ThrowIfCancellationRequested();
    // The last byte scanned may be the CR.
    length = AsText(Unread()).find(kLineEnd, scanned == 0 ? 0 : scanned - 1);
  }
  return OrDefault(encoding).GetString(Take(length + kLineEnd.size()).first(length));
}

}  // namespace tazmir
