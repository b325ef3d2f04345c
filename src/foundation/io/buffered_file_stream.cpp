#include "foundation/io/buffered_file_stream.h"

#include <algorithm>

namespace tazmir {

TBufferedFileStream::TBufferedFileStream(const std::string& file_name, TFileMode mode,
                                         size_t buffer_size, unsigned permissions)
    : file_(file_name, mode, permissions), buffer_(buffer_size) {}

TBufferedFileStream::~TBufferedFileStream() {
  try {
    Flush();
  } catch (const std::exception&) {
    // There is nobody left to tell.
  }
}

size_t TBufferedFileStream::Read(ByteSpan buffer) {
  size_t count = 0;
  if (buffer.size() >= buffer_.size()) {
    Flush();
    count = file_.Read(buffer);
  } else {
    if (!Covers(buffer.size(), buffered_)) {
      Flush();
      buffered_ = file_.Read(buffer_);
    }
    count = std::min(buffer.size(), buffered_ - OffsetInBuffer());
    CopyBytes(ByteView(buffer_).subspan(OffsetInBuffer(), count), buffer.data());
  }
  position_ += static_cast<int64_t>(count);
  return count;
}

size_t TBufferedFileStream::Write(ByteView data) {
  if (data.size() >= buffer_.size()) {
    Flush();
    file_.WriteBuffer(data);
  } else {
    const bool leaves_no_gap = Covers(0, buffered_);
    if (!leaves_no_gap || !Covers(data.size(), buffer_.size())) Flush();
    CopyBytes(data, buffer_.data() + OffsetInBuffer());
    buffered_ = std::max(buffered_, OffsetInBuffer() + data.size());
    dirty_ = true;
  }
  position_ += std::ssize(data);
  return data.size();
}

int64_t TBufferedFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  position_ = SeekTarget(offset, origin, position_, origin == TSeekOrigin::soEnd ? Size() : 0);
  return position_;
}

int64_t TBufferedFileStream::Size() {
  Flush();
  return file_.Size();
}

void TBufferedFileStream::SetSize(int64_t size) {
  Flush();
  file_.SetSize(size);
  position_ = std::min(position_, size);
}

// Also brings the file and the empty buffer to the position.
void TBufferedFileStream::Flush() {
  if (dirty_) {
    file_.SetPosition(buffer_start_);
    file_.WriteBuffer(ByteView(buffer_).first(buffered_));
    dirty_ = false;
  }
  buffered_ = 0;
  buffer_start_ = position_;
  file_.SetPosition(position_);
}

bool TBufferedFileStream::Covers(size_t count, size_t limit) const {
  return position_ >= buffer_start_ && OffsetInBuffer() + count <= limit;
}

}  // namespace tazmir
