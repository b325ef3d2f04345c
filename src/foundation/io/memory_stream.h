#pragma once

#include "runtime/stream.h"

namespace tazmir {

// A byte stream in memory, after the .NET class of the same name. It is no TStream, because it
// seeks by other rules. Not thread-safe.
class MemoryStream {
 public:
  explicit MemoryStream(size_t capacity = 0) { data_.reserve(capacity); }

  // Cuts the content or extends it with zeros. The position stays, even past the end.
  [[nodiscard]] size_t Length() const { return data_.size(); }
  void SetLength(size_t length) { data_.resize(length); }

  // Setting a position past the end extends the content.
  [[nodiscard]] size_t Position() const { return position_; }
  void SetPosition(size_t position);

  // Stops at either end of the content. From the end, a positive offset counts backwards.
  size_t Seek(int64_t offset, TSeekOrigin origin);

  // At the end, Read gives 0 and ReadByte raises EArgumentOutOfRangeException.
  size_t Read(ByteSpan buffer);
  uint8_t ReadByte();

  // `data` must not lie in this stream.
  void Write(ByteView data);
  void WriteByte(uint8_t byte) { Write({&byte, 1}); }

  // The whole content, wherever the position is. The buffer is valid until the stream grows.
  [[nodiscard]] ByteSpan GetBuffer() { return data_; }
  [[nodiscard]] TBytes ToArray() const { return data_; }

  // Releases the memory.
  void Close() { *this = MemoryStream(); }

 private:
  TBytes data_;
  size_t position_ = 0;
};

}  // namespace tazmir
