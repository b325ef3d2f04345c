/*
 * Builds whole-buffer transfers, copying and sizing on the virtual Read, Write and Seek, and
 * implements those three over a byte vector. The transfer loops advance by the count each call
 * reports, so short reads and writes are normal. Seeking in the memory stream only moves the
 * position; a later Write is what makes the vector grow.
 */
#include "runtime/stream.h"

#include <algorithm>
#include <array>

namespace tazmir {

int64_t TStream::Size() {
  const int64_t position = Position();
  const int64_t size = Seek(0, TSeekOrigin::soEnd);
  SetPosition(position);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream cannot be resized"); }

void TStream::ReadBuffer(ByteSpan buffer) {
  while (!buffer.empty()) {
    const size_t count = Read(buffer);
    // Zero means no progress, so going on would loop forever. Bytes moved before the failure stay
    // moved.
    if (count == 0) throw EStreamError("Stream read error");
    buffer = buffer.subspan(count);
  }
}

void TStream::WriteBuffer(ByteView data) {
  while (!data.empty()) {
    const size_t count = Write(data);
    if (count == 0) throw EStreamError("Stream write error");
    data = data.subspan(count);
  }
}

TBytes TStream::ReadToEnd() {
  TMemoryStream rest;
  rest.CopyFrom(*this);
  return rest.Bytes();
}

int64_t TStream::CopyFrom(TStream& source) {
  int64_t total = 0;
  std::array<uint8_t, 16384> block;
  while (const size_t count = source.Read(block)) {
    WriteBuffer(ByteView(block).first(count));
    total += static_cast<int64_t>(count);
  }
  return total;
}

int64_t TStream::SeekTarget(int64_t offset, TSeekOrigin origin, int64_t position, int64_t size) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                       : origin == TSeekOrigin::soCurrent ? position
                                                          : size;
  int64_t target = 0;
  // From position 10, an offset of -11 with soCurrent leads to -1 and raises; 5 past the end of 10
  // bytes leads to 15, which is allowed.
  if (__builtin_add_overflow(base, offset, &target) || target < 0) {
    throw EStreamError("Stream seek error");
  }
  return target;
}

size_t TMemoryStream::Read(ByteSpan buffer) {
  // The position may lie past the end, where the subtraction below would wrap around.
  if (position_ >= bytes_.size()) return 0;
  const size_t count = std::min(buffer.size(), bytes_.size() - position_);
  CopyBytes(ByteView(bytes_).subspan(position_, count), buffer.data());
  position_ += count;
  return count;
}

size_t TMemoryStream::Write(ByteView data) {
  // An empty write must not extend the stream, even when the position is past its end.
  if (data.empty()) return 0;
  // With 10 bytes and position 12, writing 3 resizes to 15 and leaves bytes 10 and 11 zero. The
  // maximum keeps the tail when writing in the middle.
  bytes_.resize(std::max(bytes_.size(), position_ + data.size()));
  CopyBytes(data, &bytes_[position_]);
  position_ += data.size();
  return data.size();
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t target = SeekTarget(offset, origin, static_cast<int64_t>(position_), Size());
  position_ = static_cast<size_t>(target);
  return target;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Invalid stream size");
  bytes_.resize(static_cast<size_t>(size));
  position_ = std::min(position_, bytes_.size());
}

}  // namespace tazmir
