#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// Padded Base32 (RFC 4648, section 6).
class TBase32 {
 public:
  TBase32() = delete;

  [[nodiscard]] static std::string Encode(ByteView data);

  // Never fails: it skips foreign characters, lower-case letters too, and stops at the first "=".
  [[nodiscard]] static TBytes Decode(std::string_view text);
};

}  // namespace tazmir
