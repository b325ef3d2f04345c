/*
 * Adapts sequences and pipe writers to the stream interface. The reading stream keeps the whole
 * sequence beside the unread rest, and its position is the difference of their lengths. The
 * writing stream passes its data on to the pipe writer.
 */
#include "security/base/buffers/streams.h"

#include <algorithm>

#include "foundation/errors.h"
#include "security/base/error.h"

namespace tazmir {

size_t TVxReadOnlyStream::Read(ByteSpan buffer) {
  const size_t count = std::min(buffer.size(), unread_.GetLength());
  unread_.Slice(0, count).CopyTo(buffer);
  unread_ = unread_.SliceFrom(count);
  return count;
}

size_t TVxReadOnlyStream::Write(ByteView) { throw Exception("The stream is read-only"); }

int64_t TVxReadOnlyStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (offset < 0) throw ArgumentException("Offset");
  const int64_t position = Size() - static_cast<int64_t>(unread_.GetLength());
  const int64_t base = SeekTarget(0, origin, position, Size());
  // Subtracting avoids the overflow that adding a huge offset could cause. With size 10 and base
  // 4, offset 6 reaches the end and 7 raises.
  if (offset > Size() - base) throw EVxError(TVxErrorCode::sePositionMoreSize);
  const int64_t target = base + offset;
  // Sliced from the whole sequence, as the unread rest cannot go back.
  if (target != position) unread_ = whole_.SliceFrom(static_cast<size_t>(target));
  return target;
}

size_t TVxPipeWriterStream::Read(ByteSpan) { throw Exception("The stream is write-only"); }

size_t TVxPipeWriterStream::Write(ByteView data) {
  writer_.Append(data);
  return data.size();
}

}  // namespace tazmir
