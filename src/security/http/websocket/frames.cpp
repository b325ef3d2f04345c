/*
 * Builds the masked frames a client sends and parses the unmasked ones it receives. The writer
 * lays out header, key and payload in its reused buffer. For the reader, a caller fills Space,
 * reports the count with Commit and calls ReadFrame until it returns nothing. The two positions
 * enclose the bytes not yet parsed, and Compact reclaims the room before them.
 */
#include "security/http/websocket/frames.h"

#include <algorithm>
#include <cstring>

#include "runtime/utility.h"
#include "security/crypto/bytes/random.h"

namespace tazmir {
namespace {

using enum TVxWebSocketFrameType;

// Indexed by TVxWebSocketFrameType, so the order must match the enumerators: both conversions rely
// on it.
constexpr std::array<uint8_t, 6> kOpcodes = {0, 1, 2, 8, 9, 10};
constexpr uint8_t kFin = 0x80;
constexpr uint8_t kMask = 0x80;
constexpr uint8_t kLength16 = 126;
constexpr uint8_t kLength64 = 127;

[[noreturn]] void RaiseInvalidFrameType() {
  throw WebSocketException("Protocol error: frame type is invalid");
}

// The second header byte has seven bits for the length, of which 126 and 127 announce a longer
// field. So 125 needs no extra bytes, 126 needs two and 65536 needs eight.
size_t LengthFieldSize(size_t length) {
  if (length < kLength16) return 0;
  return length <= 0xFFFF ? 2 : 8;
}

}  // namespace

TVxWebSocketFrameType WebSocketFrameTypeOf(uint8_t opcode) {
  const auto found = std::ranges::find(kOpcodes, opcode);
  if (found == kOpcodes.end()) RaiseInvalidFrameType();
  return static_cast<TVxWebSocketFrameType>(found - kOpcodes.begin());
}

uint8_t WebSocketOpcode(TVxWebSocketFrameType type) { return kOpcodes[ToUnderlying(type)]; }

ByteView TWebSocketFrameWriter::Build(ByteView payload, TVxWebSocketFrameType type, bool fin,
                                      IVxRandom& random) {
  const size_t length = payload.size();
  const size_t length_size = LengthFieldSize(length);
  const size_t header_size = 2 + length_size + 4;
  const size_t size = header_size + length;
  if (buffer_.size() < size) buffer_.resize(size);

  buffer_[0] = WebSocketOpcode(type) | (fin ? kFin : 0);
  if (length_size == 0) {
    buffer_[1] = kMask | static_cast<uint8_t>(length);
  } else {
    buffer_[1] = kMask | (length_size == 2 ? kLength16 : kLength64);
    for (size_t i = 0; i < length_size; ++i) {
      // The most significant byte goes first: 300 is written as 0x01, 0x2C.
      buffer_[2 + i] =
          static_cast<uint8_t>(static_cast<uint64_t>(length) >> (8 * (length_size - 1 - i)));
    }
  }

  uint8_t* const key = &buffer_[2 + length_size];
  random.GetBytes({key, 4});
  uint8_t* const out = &buffer_[header_size];
  size_t i = 0;
  uint32_t key_word;
  // Key and payload are loaded the same way, so the result does not depend on the machine's byte
  // order, and memcpy allows any alignment.
  std::memcpy(&key_word, key, 4);
  for (; i + 4 <= length; i += 4) {
    uint32_t word;
    std::memcpy(&word, &payload[i], 4);
    word ^= key_word;
    std::memcpy(out + i, &word, 4);
  }
  // Here `i` is a multiple of 4, so the key continues in step for the last one to three bytes.
  for (; i < length; ++i) out[i] = payload[i] ^ key[i % 4];
  return ByteView(buffer_).first(size);
}

ByteSpan TWebSocketFrameReader::Space() {
  // Resizing may move the buffer, and ReadFrame may shift its contents, so a span from here must
  // be filled and committed before either is called again.
  if (write_position_ == buffer_.size()) buffer_.resize(buffer_.size() + 2048);
  return ByteSpan(buffer_).subspan(write_position_);
}

void TWebSocketFrameReader::Commit(size_t count) {
  if (count > buffer_.size() - write_position_) throw ERangeError();
  write_position_ += count;
}

std::optional<TWebSocketFrame> TWebSocketFrameReader::ReadFrame() {
  const ByteView unread = Unread();
  if (unread.size() < 2) return std::nullopt;

  const TVxWebSocketFrameType type = WebSocketFrameTypeOf(unread[0] & 0x0F);
  if (unread[1] & kMask) {
    throw WebSocketException("The client detects a masked frame from the server");
  }
  size_t header_size = 2;
  uint64_t length = unread[1] & 0x7F;
  if (length >= kLength16) {
    const size_t length_size = length == kLength16 ? 2 : 8;
    if (unread.size() < 2 + length_size) return std::nullopt;
    length = LoadBigEndianNumber(unread.subspan(2, length_size));
    header_size += length_size;
  }
  if (length > kMaxFramePayload) {
    throw WebSocketException("Protocol error: message length is invalid");
  }
  // The header is known to be present, so the subtraction cannot wrap. No state has changed yet,
  // and the next call parses the header afresh.
  if (unread.size() - header_size < length) return std::nullopt;

  const bool fin = (unread[0] & kFin) != 0;
  // Control frames may come between the fragments of a message and leave its state alone.
  // Otherwise a continuation is required exactly when a message is open.
  if (!IsControlFrame(type)) {
    if ((type == ftContinue) != in_message_) RaiseInvalidFrameType();
    in_message_ = !fin;
  }

  // The payload is copied out before Compact moves the bytes that `unread` points to.
  TWebSocketFrame frame{type, fin, ToBytes(unread.subspan(header_size, length))};
  read_position_ += header_size + length;
  Compact();
  return frame;
}

void TWebSocketFrameReader::Compact() {
  if (read_position_ == write_position_) {
    read_position_ = write_position_ = 0;
  } else if (read_position_ > 2047) {
    // Waiting until 2048 bytes are consumed saves a move per small frame. The ranges may overlap,
    // which std::copy permits when it copies towards the front.
    std::copy(buffer_.begin() + read_position_, buffer_.begin() + write_position_, buffer_.begin());
    write_position_ -= read_position_;
    read_position_ = 0;
  }
}

}  // namespace tazmir
