#include "foundation/io/memory_stream.h"

#include <algorithm>

#include "foundation/errors.h"

namespace tazmir {

void MemoryStream::SetPosition(size_t position) {
  if (position > Length()) SetLength(position);
  position_ = position;
}

size_t MemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t length = std::ssize(data_);
  if (origin == TSeekOrigin::soEnd) {
    position_ = length - std::clamp<int64_t>(offset, 0, length);
  } else {
    const int64_t base = origin == TSeekOrigin::soCurrent ? static_cast<int64_t>(position_) : 0;
    position_ = base + std::clamp(offset, -base, length - base);
  }
  return position_;
}

size_t MemoryStream::Read(ByteSpan buffer) {
  const ByteView rest = ByteView(data_).subspan(std::min(position_, Length()));
  const size_t count = std::min(buffer.size(), rest.size());
  CopyBytes(rest.first(count), buffer.data());
  position_ += count;
  return count;
}

uint8_t MemoryStream::ReadByte() {
  if (position_ >= Length()) throw EArgumentOutOfRangeException("Read past the end of the stream");
  return data_[position_++];
}

void MemoryStream::Write(ByteView data) {
  if (data.empty()) return;
  const size_t start = position_;
  SetPosition(start + data.size());
  CopyBytes(data, &data_[start]);
}

}  // namespace tazmir
