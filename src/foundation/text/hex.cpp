#include "foundation/text/hex.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr std::string_view kLowerDigits = "0123456789abcdef";
constexpr std::string_view kUpperDigits = "0123456789ABCDEF";

template <class Char>
void Encode(ByteView bytes, std::string_view digits, Char* dest) {
  for (const uint8_t byte : bytes) {
    *dest++ = digits[byte >> 4];
    *dest++ = digits[byte & 0x0F];
  }
}

std::string Encoded(ByteView bytes, std::string_view digits) {
  std::string text(2 * bytes.size(), '\0');
  Encode(bytes, digits, text.data());
  return text;
}

bool IsReadable(char32_t c) { return c >= '0' && c <= 'f'; }
uint8_t Nibble(char32_t c) { return static_cast<uint8_t>(std::max(HexDigitValue(c), 0)); }

template <class Char>
size_t Decode(std::basic_string_view<Char> text, ByteSpan dest) {
  size_t count = 0;
  for (; count < dest.size() && text.size() >= 2; text.remove_prefix(2)) {
    if (!IsReadable(text[0]) || !IsReadable(text[1])) break;
    dest[count++] = static_cast<uint8_t>(Nibble(text[0]) << 4 | Nibble(text[1]));
  }
  return count;
}

}  // namespace

std::string BytesToLowerHex(ByteView bytes) { return Encoded(bytes, kLowerDigits); }
std::string BytesToUpperHex(ByteView bytes) { return Encoded(bytes, kUpperDigits); }

std::string BytesToLowerHexSep(ByteView bytes, std::string_view separator) {
  if (separator.empty()) throw Exception("Invalid input arguments");
  if (bytes.empty()) return {};
  std::string text(3 * bytes.size() - 1, separator.front());
  for (size_t i = 0; i < bytes.size(); ++i) Encode(bytes.subspan(i, 1), kLowerDigits, &text[3 * i]);
  return text;
}

void BytesToHexA(ByteView bytes, char* dest) { Encode(bytes, kUpperDigits, dest); }
void BytesToHexW(ByteView bytes, char16_t* dest) { Encode(bytes, kUpperDigits, dest); }

size_t HexToBytesA(std::string_view text, ByteSpan dest) { return Decode(text, dest); }
size_t HexToBytesW(std::u16string_view text, ByteSpan dest) { return Decode(text, dest); }

TBytes HexToBytes(std::string_view text) {
  const size_t lone = text.size() % 2;
  TBytes bytes(text.size() / 2 + lone);
  if (lone) bytes[0] = Nibble(text[0]);
  Decode(text.substr(lone), ByteSpan(bytes).subspan(lone));
  return bytes;
}

}  // namespace tazmir
