#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

class Encoding;
class TStream;
class TVxCancellationToken;

// Buffered reading and writing of lines and blocks, over a channel that a descendant supplies.
//
// Those who share a connection hold it by shared_ptr. One thread may read while another writes; it
// is not thread-safe beyond that. A null encoding means UTF-8.
class TCRWebHandler {
 public:
  static constexpr size_t kMaxLineSize = 3276800;

  TCRWebHandler(const TCRWebHandler&) = delete;
  TCRWebHandler& operator=(const TCRWebHandler&) = delete;
  virtual ~TCRWebHandler() = default;

  [[nodiscard]] virtual bool GetConnected() const = 0;

  // Between these two, small writes are merged.
  void BeginWriteBuffering() { buffering_ = true; }
  void FlushWriteBuffer();

  // Returns how much was taken, which can be less only without buffering. Every other short write,
  // here and below, raises EVxError seCannotWriteSocketData.
  size_t WriteBuffer(ByteView data);
  void WriteBytes(ByteView data);
  void WriteLine(std::string_view text, const Encoding* encoding = nullptr);

  // Whether bytes are buffered, or arrive in time. A negative time-out has no limit.
  bool WaitForData(std::chrono::milliseconds timeout);

  [[nodiscard]] size_t BufferedCount() const { return in_end_ - in_position_; }
  void ClearReadBuffer();

  // When fewer than `count` bytes are buffered and more arrive in time, reads once. Returns
  // BufferedCount(). A negative time-out reads without asking first.
  size_t FillReadBuffer(size_t count, std::chrono::milliseconds timeout);

  // These take the buffered bytes and, if those are too few, read the channel once, which may
  // block. They return how many bytes that gave: 0 at the end of the stream.
  size_t ReadBuffer(ByteSpan buffer);
  size_t ReadToStream(TStream& stream, size_t count);
  size_t Skip(size_t count);

  // A line without its CR LF; nothing else ends one. Raises when the channel ends first. Without a
  // connection the line is empty, so whoever takes that for an end mark must ask GetConnected.
  [[nodiscard]] std::string ReadLine(const TVxCancellationToken* token = nullptr) {
    return ReadLineEx(nullptr, token);
  }
  [[nodiscard]] std::string ReadLineEx(const Encoding* encoding,
                                       const TVxCancellationToken* token = nullptr);

 protected:
  TCRWebHandler();

  // The channel. Write returns how much it sent. Read receives once, and gives 0 at the end.
  virtual size_t Write(ByteView data) = 0;
  virtual size_t Read(ByteSpan buffer) = 0;
  virtual bool WaitForChannel(std::chrono::milliseconds timeout) = 0;

  // The channel ended within a line: raises the error that says why.
  virtual void Disconnect() = 0;

 private:
  void WriteThrough(ByteView data);
  void WritePending();

  ByteView Unread() const { return ByteView(in_).subspan(in_position_, BufferedCount()); }
  ByteView Take(size_t count);
  size_t ReadMore(size_t wanted);
  template <class Sink>
  size_t ReadThroughBuffer(size_t count, Sink sink);

  TBytes out_;
  bool buffering_ = false;

  TBytes in_;
  size_t in_position_ = 0;
  size_t in_end_ = 0;
};

}  // namespace tazmir
