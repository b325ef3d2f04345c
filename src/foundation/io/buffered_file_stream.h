#pragma once

#include <string>

#include "runtime/file_stream.h"

namespace tazmir {

// A file with one buffer for reading and writing. Transfers as large as the buffer bypass it.
class TBufferedFileStream : public TStream {
 public:
  TBufferedFileStream(const std::string& file_name, TFileMode mode, size_t buffer_size,
                      unsigned permissions = 0666);

  // Writes what is pending. To learn whether that worked, call Flush first.
  ~TBufferedFileStream() override;

  size_t Read(ByteSpan buffer) override;
  size_t Write(ByteView data) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  [[nodiscard]] int64_t Size() override;
  void SetSize(int64_t size) override;

  // Writes what is pending and empties the buffer.
  void Flush();

 private:
  // Whether `count` bytes from the position on lie in the first `limit` bytes of the buffer.
  [[nodiscard]] bool Covers(size_t count, size_t limit) const;
  [[nodiscard]] size_t OffsetInBuffer() const { return position_ - buffer_start_; }

  TFileStream file_;
  TBytes buffer_;
  int64_t buffer_start_ = 0;  // The place in the file of the buffer's first byte.
  size_t buffered_ = 0;       // How much of the buffer is content. It has no gaps.
  bool dirty_ = false;
  int64_t position_ = 0;
};

}  // namespace tazmir
