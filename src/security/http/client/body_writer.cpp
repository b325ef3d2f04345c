/*
 * Writes a request body either from a buffer of known length or as HTTP chunks drawn from a stream
 * or a callback. SendBody starts the count of sent bytes afresh for each attempt. The count of
 * bytes taken from the source lasts until Rewind, which has to succeed before a chunked body is
 * sent again.
 */
#include "security/http/client/body_writer.h"

#include <algorithm>
#include <utility>

#include "runtime/format.h"
#include "runtime/stream.h"
#include "security/transport/web_handler.h"

namespace tazmir {
namespace {

constexpr int64_t kDefaultChunkSize = 16384;

// Some streams that cannot seek do not say so, but stay where they are.
bool MoveBack(TStream& stream, int64_t count) {
  try {
    const int64_t start = stream.Position() - count;
    // The body starts where the stream stood at first, which need not be zero: at position 150
    // with 50 bytes taken, it returns to 100.
    return start >= 0 && stream.Seek(start, TSeekOrigin::soBeginning) == start;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

TBodyWriter::TBodyWriter(const TRequestMessage& message, TBeforeWrite before_write)
    : message_(message), before_write_(std::move(before_write)) {}

void TBodyWriter::SendBody(TCRWebHandler& channel) {
  if (!message_.CarriesBody()) return;
  bytes_sent_ = 0;
  message_.SendChunked ? SendChunks(channel) : SendBuffer(channel);
}

void TBodyWriter::SendBuffer(TCRWebHandler& channel) {
  while (bytes_sent_ < message_.ContentLength) {
    before_write_(bytes_sent_);
    TAZMIR_CHECK(message_.ContentLength <= std::ssize(message_.RequestBuffer));
    int64_t size = message_.ContentLength - bytes_sent_;
    // With a length of 40000 and blocks of 16384, the writes are 16384, 16384 and 7232 bytes.
    if (message_.SendBlockSize > 0) size = std::min<int64_t>(size, message_.SendBlockSize);
    channel.WriteBytes(ByteView(message_.RequestBuffer).subspan(bytes_sent_, size));
    bytes_sent_ += size;
  }
}

void TBodyWriter::SendChunks(TCRWebHandler& channel) {
  while (message_.ContentLength < 0 || bytes_sent_ < message_.ContentLength) {
    source_used_ = true;
    const TBytes chunk = NextChunk();
    // An empty chunk would be written with size 0, which already marks the end of the body.
    if (chunk.empty()) break;
    // Counted before the callback and the write, as either may raise and Rewind must still undo
    // this read.
    bytes_taken_ += std::ssize(chunk);

    before_write_(bytes_sent_);
    channel.WriteBytes(AsBytes(Format("%X\r\n%s\r\n", chunk.size(), AsText(chunk))));
    bytes_sent_ += std::ssize(chunk);
  }
  channel.WriteBytes(AsBytes("0\r\n\r\n"));
}

TBytes TBodyWriter::NextChunk() {
  if (!message_.RequestStream) return message_.OnGetNextChunk();

  const int64_t length = message_.ContentLength;
  int64_t size = message_.SendBlockSize;
  if (size < 1) size = length > 0 ? length : kDefaultChunkSize;
  if (length >= 0) size = std::min(size, length - bytes_sent_);

  TBytes chunk(size);
  chunk.resize(message_.RequestStream->Read(chunk));
  return chunk;
}

bool TBodyWriter::Rewind() {
  // A buffered body stays in memory, so it needs no rewinding.
  if (!source_used_ || !message_.SendChunked) return true;
  if (!message_.RequestStream || !MoveBack(*message_.RequestStream, bytes_taken_)) return false;
  source_used_ = false;
  bytes_taken_ = 0;
  return true;
}

}  // namespace tazmir
