#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// The lookup3 hash for tables; it is not cryptographic. The state starts from four times the
// length, so the results differ from those of the published function.
[[nodiscard]] uint32_t HashLookup3(ByteView data, uint32_t seed = 0);

[[nodiscard]] inline uint32_t HashOfString(std::string_view text, uint32_t seed = 0) {
  return HashLookup3(AsBytes(text), seed);
}
[[nodiscard]] inline uint32_t HashOfWideString(std::u16string_view text, uint32_t seed = 0) {
  return HashLookup3(AsBytes(text), seed);
}

}  // namespace tazmir
