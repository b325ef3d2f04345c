// The frames of a WebSocket connection, as a client writes and reads them. No socket in sight: the
// writer gives bytes to send, and the reader takes bytes as they come.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/bytes.h"
#include "runtime/exception.h"

namespace tazmir {

class IVxRandom;

// Every refusal of the WebSocket client.
class WebSocketException : public Throwable<WebSocketException> {
 public:
  using Throwable::Throwable;
};

enum class TVxWebSocketFrameType { ftContinue, ftText, ftBinary, ftClose, ftPing, ftPong };

// Raises "Protocol error: frame type is invalid" for an opcode that names none.
[[nodiscard]] TVxWebSocketFrameType WebSocketFrameTypeOf(uint8_t opcode);
[[nodiscard]] uint8_t WebSocketOpcode(TVxWebSocketFrameType type);

[[nodiscard]] constexpr bool IsControlFrame(TVxWebSocketFrameType type) {
  return type >= TVxWebSocketFrameType::ftClose;
}

// Lengths are signed 32-bit counts on both sides.
inline constexpr size_t kMaxFramePayload = 0x7FFFFFFF;

// Builds masked frames in one buffer that grows to the largest frame and is reused. Not
// thread-safe.
class TWebSocketFrameWriter {
 public:
  TWebSocketFrameWriter() : buffer_(1024) {}

  // The frame, valid until the next call. Each takes a fresh key from `random`.
  [[nodiscard]] ByteView Build(ByteView payload, TVxWebSocketFrameType type, bool fin,
                               IVxRandom& random);

 private:
  TBytes buffer_;
};

struct TWebSocketFrame {
  TVxWebSocketFrameType Type = TVxWebSocketFrameType::ftContinue;
  bool Fin = false;
  TBytes Payload;
};

// Parses the frames of a server out of the bytes received so far.
//
// It holds what is not parsed yet, and grows only as bytes arrive, whatever a header announces. It
// also follows the messages: a continuation without a message, or a new message inside one, is
// refused. One reader serves one connection. Not thread-safe.
class TWebSocketFrameReader {
 public:
  TWebSocketFrameReader() : buffer_(2048) {}

  // Room for at least one more byte, to receive into; then Commit what came.
  [[nodiscard]] ByteSpan Space();
  void Commit(size_t count);

  // The next whole frame, or nothing when it has not all come; nothing is consumed before. Raises
  // WebSocketException for a frame that no server may send, and is of no use after that.
  [[nodiscard]] std::optional<TWebSocketFrame> ReadFrame();

  [[nodiscard]] size_t BufferedCount() const { return write_position_ - read_position_; }

 private:
  [[nodiscard]] ByteView Unread() const {
    return ByteView(buffer_).subspan(read_position_, BufferedCount());
  }
  void Compact();

  TBytes buffer_;
  size_t read_position_ = 0;
  size_t write_position_ = 0;
  bool in_message_ = false;
};

}  // namespace tazmir
