#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// Converts between UTF-16 and one character set of the system's iconv. A character that the other
// side lacks, and a byte that begins none, become "?". Immutable, so safe across threads.
class TCharset {
 public:
  // Raises EEncodingError for a name that iconv does not know.
  explicit TCharset(std::string iconv_name);

  [[nodiscard]] TBytes Encode(std::u16string_view text) const;
  [[nodiscard]] std::u16string Decode(ByteView bytes) const;

 private:
  std::string name_;
};

}  // namespace tazmir
