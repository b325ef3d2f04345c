/*
 * Converts GUIDs to and from text, with a layout string as the template for both directions. The
 * text goes through an array of 16 bytes in digit order, two digits to a byte, and swapping the
 * integer fields links that array to the struct.
 */
#include "runtime/guid.h"

#include <bit>

#include "runtime/bytes.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

// Each "#" stands for one hexadecimal digit; other characters must appear as they are.
constexpr std::string_view kLayout = "{########-####-####-####-############}";
static_assert(kLayout.size() == kGuidTextSize);

// The text shows the three integers with the highest byte first, while D4 is already in order.
// Swapping twice restores the original, so one function serves both directions.
TGUID WithFieldsSwapped(const TGUID& guid) {
  return {ByteSwap(guid.D1), ByteSwap(guid.D2), ByteSwap(guid.D3), guid.D4};
}

}  // namespace

std::string GUIDToString(const TGUID& guid) {
  const auto bytes = GUIDToTextOrder(guid);
  std::string text(kLayout);
  size_t nibble = 0;
  for (char& c : text) {
    if (c != '#') continue;
    // The even nibble is the high half: a byte of 0x3F gives "3", then "F".
    c = "0123456789ABCDEF"[(bytes[nibble / 2] >> (nibble % 2 == 0 ? 4 : 0)) & 0x0F];
    ++nibble;
  }
  return text;
}

std::optional<TGUID> TryStringToGUID(std::string_view text) {
  // Equal lengths let the loop index both strings, and the layout's 32 digits exactly fill the 16
  // bytes.
  if (text.size() != kLayout.size()) return std::nullopt;
  std::array<uint8_t, 16> bytes{};
  size_t nibble = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kLayout[i] != '#') {
      if (text[i] != kLayout[i]) return std::nullopt;
      continue;
    }
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) return std::nullopt;
    uint8_t& byte = bytes[nibble++ / 2];
    byte = static_cast<uint8_t>(byte << 4 | digit);
  }
  return GUIDFromTextOrder(bytes);
}

std::array<uint8_t, 16> GUIDToTextOrder(const TGUID& guid) {
  return std::bit_cast<std::array<uint8_t, 16>>(WithFieldsSwapped(guid));
}

TGUID GUIDFromTextOrder(const std::array<uint8_t, 16>& bytes) {
  return WithFieldsSwapped(std::bit_cast<TGUID>(bytes));
}

}  // namespace tazmir
