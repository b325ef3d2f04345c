/*
 * Keeps the unprocessed bytes between two offsets of one buffer, moving them to the front when
 * space runs short and growing the buffer only if that is not enough.
 */
#include "security/tls/record/record.h"

#include "runtime/exception.h"

namespace tazmir {

ByteSpan TRecordMessage::MakeRoom(size_t count) {
  // With nothing unread, starting over at the front costs no copying.
  if (read_offset_ == write_offset_ || buffer_.size() - write_offset_ < count) {
    CopyBytes(Unread(), buffer_.data());
    write_offset_ -= read_offset_;
    read_offset_ = 0;
    if (buffer_.size() - write_offset_ < count) buffer_.resize(write_offset_ + count);
  }
  return ByteSpan(buffer_).subspan(write_offset_, count);
}

ByteSpan TRecordMessage::CheckCapacity() { return MakeRoom(kReadSize); }

void TRecordMessage::Commit(size_t count) {
  TAZMIR_CHECK(count <= buffer_.size() - write_offset_);
  write_offset_ += count;
}

void TRecordMessage::Append(ByteView bytes) {
  CopyBytes(bytes, MakeRoom(bytes.size()).data());
  Commit(bytes.size());
}

}  // namespace tazmir
