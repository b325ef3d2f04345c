#include "security/base/stream_utils.h"

#include <algorithm>
#include <array>

#include "foundation/text/encoding.h"
#include "runtime/stream.h"

namespace tazmir {
namespace {

// What is read past the end of a line is read again for the next one, so this stays small.
constexpr size_t kChunkSize = 512;

void Unread(TStream& stream, size_t count) {
  if (count > 0) stream.Seek(-static_cast<int64_t>(count), TSeekOrigin::soCurrent);
}

void SkipLineFeed(TStream& stream) {
  uint8_t next = 0;
  if (stream.Read({&next, 1}) == 1 && next != '\n') Unread(stream, 1);
}

}  // namespace

void TStreamUtils::WriteLineToStream(TStream& stream, std::string_view text) {
  stream.WriteBuffer(AsBytes(text));
  stream.WriteBuffer(AsBytes("\n"));
}

bool TStreamUtils::ReadLine(TStream& stream, std::string& line, size_t max_length,
                            const Encoding* encoding) {
  std::string bytes;
  std::array<uint8_t, kChunkSize> buffer;
  while (bytes.size() < max_length) {
    const ByteSpan room = ByteSpan(buffer).first(std::min(kChunkSize, max_length - bytes.size()));
    const std::string_view chunk = AsText(room.first(stream.Read(room)));
    if (chunk.empty()) break;

    const size_t end = chunk.find_first_of("\r\n");
    bytes += chunk.substr(0, end);
    if (end != std::string_view::npos) {
      Unread(stream, chunk.size() - end - 1);
      if (chunk[end] == '\r') SkipLineFeed(stream);
      break;
    }
  }
  line = encoding ? encoding->GetString(AsBytes(bytes)) : bytes;
  return !bytes.empty();
}

}  // namespace tazmir
