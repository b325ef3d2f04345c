#include "foundation/text/utf_buffer.h"

#include <algorithm>

#include "runtime/utf.h"

namespace tazmir {
namespace {

// Forms of five and six bytes are invalid, but are kept together so that each gives one "?".
constexpr size_t kLongestSequence = 6;

}  // namespace

size_t UnicodeToUTF8Buf(std::span<char> dest, std::u16string_view source) {
  if (!dest.data()) return Utf8Length(source) + 1;
  if (dest.empty()) return 0;
  const size_t written = ToUtf8(source, dest.first(dest.size() - 1)).written;
  dest[written] = '\0';
  return written + 1;
}

size_t UnicodeToUTF8Bounded(std::span<char> dest, std::u16string_view source) {
  if (!dest.data()) return Utf8Length(source);
  auto [read, written] = ToUtf8(source, dest);
  const std::u16string_view rest = source.substr(read);
  const bool only_last_is_left = !rest.empty() && FirstCodePoint(rest).size == rest.size();
  if (only_last_is_left && written < dest.size()) dest[written++] = '?';
  return written;
}

size_t UTF8ToUnicodeBounded(std::span<char16_t> dest, std::string_view source) {
  return dest.data() ? ToUtf16(source, dest).written : Utf16Length(source);
}

std::optional<size_t> UTF8LastCharStart(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (size_t back = 1; back <= std::min(text.size(), kLongestSequence); ++back) {
    if (!IsUtf8Continuation(text[text.size() - back])) return text.size() - back;
  }
  return text.size() - 1;
}

size_t UTF8IncompleteTailLength(std::string_view text) {
  const auto start = UTF8LastCharStart(text);
  if (!start) return 0;
  const auto lead = static_cast<uint8_t>(text[*start]);
  const size_t expected = std::min<size_t>(std::countl_one(lead), kLongestSequence);
  const size_t present = text.size() - *start;
  return present < expected ? present : 0;
}

void SwapWordBytes(ByteSpan bytes) { SwapWordBytesTo(bytes, bytes.data()); }

void SwapWordBytesTo(ByteView source, void* dest) {
  for (size_t i = 0; i + 1 < source.size(); i += 2) {
    StoreBigEndian(static_cast<uint8_t*>(dest) + i, LoadLittleEndian<uint16_t>(&source[i]));
  }
}

}  // namespace tazmir
