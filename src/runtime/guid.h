#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tazmir {

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  bool operator==(const TGUID&) const = default;
};
static_assert(sizeof(TGUID) == 16);

// The length of "{01234567-89AB-CDEF-0123-456789ABCDEF}".
inline constexpr size_t kGuidTextSize = 38;

// In braces and upper case.
[[nodiscard]] std::string GUIDToString(const TGUID& guid);

// Reads only the form in braces, in either letter case.
[[nodiscard]] std::optional<TGUID> TryStringToGUID(std::string_view text);

// The 16 bytes in the order of the text's digits, which is not that of a TGUID in memory.
[[nodiscard]] std::array<uint8_t, 16> GUIDToTextOrder(const TGUID& guid);
[[nodiscard]] TGUID GUIDFromTextOrder(const std::array<uint8_t, 16>& bytes);

}  // namespace tazmir
