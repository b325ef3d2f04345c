#pragma once

#include "runtime/bytes.h"
#include "security/tls/wire/protocol.h"

namespace tazmir {

inline constexpr size_t kRecordHeaderSize = 5;
inline constexpr size_t kMaxFragmentLength = 16384;

// The content of a record. It views the buffer that it was received into.
struct TRecord {
  TVxContentType type;
  ByteView fragment;
};

struct TRecordHeader {
  TVxContentType type;
  uint16_t version;
  size_t length;

  [[nodiscard]] static TRecordHeader Read(ByteView record) {
    return {TVxLayersHelper::ContentTypeFromByte(record[0]), LoadBigEndian<uint16_t>(&record[1]),
            LoadBigEndian<uint16_t>(&record[3])};
  }

  [[nodiscard]] std::array<uint8_t, kRecordHeaderSize> Bytes() const {
    std::array<uint8_t, kRecordHeaderSize> bytes = {static_cast<uint8_t>(type)};
    StoreBigEndian(&bytes[1], version);
    StoreBigEndian(&bytes[3], static_cast<uint16_t>(length));
    return bytes;
  }
};

// The bytes that have arrived and are not yet processed. Records are unprotected where they lie.
class TRecordMessage {
 public:
  static constexpr size_t kReadSize = 36864;

  // Room for kReadSize more bytes, of which Commit then takes those that were filled. Making room
  // ends all views of the buffer.
  [[nodiscard]] ByteSpan CheckCapacity();
  void Commit(size_t count);

  // Both at once, for any number of bytes.
  void Append(ByteView bytes);

  [[nodiscard]] ByteSpan Unread() {
    return ByteSpan(buffer_).first(write_offset_).subspan(read_offset_);
  }
  void Consume(size_t count) { read_offset_ += count; }

 private:
  ByteSpan MakeRoom(size_t count);

  TBytes buffer_;
  size_t read_offset_ = 0;
  size_t write_offset_ = 0;
};

}  // namespace tazmir
