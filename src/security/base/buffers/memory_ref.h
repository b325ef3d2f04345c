#pragma once

#include <optional>

#include "runtime/bytes.h"

namespace tazmir {

// Writable bytes inside a block that someone else owns.
using TVxMemoryRef = ByteSpan;

// Searches, and the operations on spans that raise ArgumentException rather than overrun.
class TVxMemoryRefHelper {
 public:
  TVxMemoryRefHelper() = delete;

  [[nodiscard]] static std::optional<size_t> IndexOf(ByteView span, uint8_t value);

  // The result counts from `start`.
  [[nodiscard]] static std::optional<size_t> IndexOfRange(ByteView span, size_t start, size_t count,
                                                          uint8_t value);

  [[nodiscard]] static TVxMemoryRef Slice(TVxMemoryRef span, size_t start, size_t length);
  [[nodiscard]] static TVxMemoryRef SliceFrom(TVxMemoryRef span, size_t start);

  // Copies all of `source` to the start of `dest`.
  static void CopySpan(ByteView source, TVxMemoryRef dest);
};

}  // namespace tazmir
