#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tazmir {

class Encoding;
class TStream;

// Names a slice of a stream, for content too large to copy. The stream is not owned.
struct TVxStreamInfo {
  TStream* Stream = nullptr;
  int64_t Position = 0;
  int64_t Size = 0;
};

// Lines of text in a stream.
class TStreamUtils {
 public:
  static constexpr size_t kNoLimit = SIZE_MAX;

  TStreamUtils() = delete;

  // Ends the line with a line feed.
  static void WriteLineToStream(TStream& stream, std::string_view text);

  // Reads up to a CR, LF or CR LF, or until `max_length` bytes are used up, and leaves the stream
  // just past them, so the stream must be able to seek. Without an encoding the bytes are UTF-8.
  // Returns false for an empty line as well as at the end of the stream.
  static bool ReadLine(TStream& stream, std::string& line, size_t max_length = kNoLimit,
                       const Encoding* encoding = nullptr);
};

}  // namespace tazmir
