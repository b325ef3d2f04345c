// The big-endian fields that handshake messages and hello extensions are made of.
#pragma once

#include "runtime/bytes.h"
#include "security/tls/wire/protocol.h"

namespace tazmir {

// The type byte and the 24-bit length of the body.
inline constexpr size_t kHandshakeHeaderSize = 4;

// The longest body that we take from a peer. Its length field alone would let the peer decide how
// much we hold for it, up to 16 MiB a connection. Genuine messages, long certificate chains
// included, fit in this.
inline constexpr size_t kMaxReceivedHandshakeBodySize = 0x1FFFF;

// The one reader of what a peer sent. It views its bytes, and so do its results. Reading past the
// end raises decode_error with seInvalidMessage.
class TMessageReader {
 public:
  explicit TMessageReader(ByteView data) : rest_(data) {}

  [[nodiscard]] size_t RestCount() const { return rest_.size(); }
  [[nodiscard]] bool AtEnd() const { return rest_.empty(); }
  void ExpectEnd() const;

  uint8_t ReadInt8() { return static_cast<uint8_t>(ReadInt(1)); }
  uint16_t ReadInt16() { return static_cast<uint16_t>(ReadInt(2)); }
  uint32_t ReadInt24() { return static_cast<uint32_t>(ReadInt(3)); }
  uint32_t ReadInt32() { return static_cast<uint32_t>(ReadInt(4)); }
  uint64_t ReadInt64() { return ReadInt(8); }

  ByteView ReadBytes(size_t count);
  ByteView ReadRest() { return ReadBytes(RestCount()); }

  // Bytes behind their length, which has so many bits.
  ByteView ReadBuf8() { return ReadBytes(ReadInt8()); }
  ByteView ReadBuf16() { return ReadBytes(ReadInt16()); }
  ByteView ReadBuf24() { return ReadBytes(ReadInt24()); }

 private:
  uint64_t ReadInt(size_t size);

  ByteView rest_;
};

// A handshake message being written. A value too large for its field raises seInvalidInputArgs.
class THandshakeMessage {
 public:
  explicit THandshakeMessage(TVxHandshakeType type);

  [[nodiscard]] TVxHandshakeType HandshakeType() const { return type_; }

  // Sizes and positions count the header.
  [[nodiscard]] size_t Size() const { return buffer_.size(); }
  [[nodiscard]] ByteView Body() const { return ByteView(buffer_).subspan(kHandshakeHeaderSize); }

  // Fills in the header and returns the whole message.
  ByteSpan Complete();

  void WriteInt8(uint64_t value) { WriteIntAt(1, value, Reserve(1)); }
  void WriteInt16(uint64_t value) { WriteIntAt(2, value, Reserve(2)); }
  void WriteInt24(uint64_t value) { WriteIntAt(3, value, Reserve(3)); }
  void WriteInt32(uint64_t value) { WriteIntAt(4, value, Reserve(4)); }
  void WriteInt64(uint64_t value) { WriteIntAt(8, value, Reserve(8)); }

  void WriteBuf(ByteView bytes) { Append(buffer_, bytes); }

  // Bytes behind their length, which has so many bits.
  void WriteBuf8(ByteView bytes) { WriteSized(1, bytes); }
  void WriteBuf16(ByteView bytes) { WriteSized(2, bytes); }
  void WriteBuf24(ByteView bytes) { WriteSized(3, bytes); }

  // The same for whatever `write_content` writes.
  void WriteVector8(const auto& write_content) { WriteVector(1, write_content); }
  void WriteVector16(const auto& write_content) { WriteVector(2, write_content); }
  void WriteVector24(const auto& write_content) { WriteVector(3, write_content); }

  // Appends zeros and returns where they start.
  size_t Reserve(size_t count);

  // Overwrites a field of `size` bytes, all of which must have been written or reserved.
  void WriteIntAt(size_t size, uint64_t value, size_t position);

 private:
  void WriteSized(size_t length_size, ByteView bytes);

  void WriteVector(size_t length_size, const auto& write_content) {
    const size_t position = Reserve(length_size);
    write_content();
    WriteIntAt(length_size, Size() - position - length_size, position);
  }

  TVxHandshakeType type_;
  TBytes buffer_;
};

}  // namespace tazmir
