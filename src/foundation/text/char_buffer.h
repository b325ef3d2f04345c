// Text in the character buffers of records: padded to a fixed length, or ended by a NUL.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// The text before the first NUL, of at most `limit` units; empty for null.
template <class Char>
[[nodiscard]] constexpr std::basic_string_view<Char> TerminatedText(const Char* buffer,
                                                                    size_t limit = SIZE_MAX) {
  size_t length = 0;
  while (buffer && length < limit && buffer[length] != Char{}) ++length;
  return {buffer, length};
}

// Without the blanks and NULs at its end.
template <class Char>
[[nodiscard]] constexpr std::basic_string_view<Char> WithoutPadding(
    std::basic_string_view<Char> text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == Char{})) text.remove_suffix(1);
  return text;
}

[[nodiscard]] inline std::string CopyTrimmedA(std::string_view text) {
  return std::string(WithoutPadding(text));
}
[[nodiscard]] inline std::u16string CopyTrimmedW(std::u16string_view text) {
  return std::u16string(WithoutPadding(text));
}

// Ends the text before its padding and returns the new length. The buffer must have room for a NUL
// after `length` units.
template <class Char>
size_t TrimRightBuf(Char* buffer, size_t length) {
  length = WithoutPadding(std::basic_string_view<Char>(buffer, length)).size();
  buffer[length] = Char{};
  return length;
}
inline constexpr auto& TrimRightBufA = TrimRightBuf<char>;
inline constexpr auto& TrimRightBufW = TrimRightBuf<char16_t>;

[[nodiscard]] constexpr size_t WideStrLength(const char16_t* text) {
  return TerminatedText(text).size();
}

// Copies at most `limit` units and adds a NUL, whose address it returns.
inline char16_t* WideStrLCopy(char16_t* dest, const char16_t* source, size_t limit) {
  char16_t* const end = std::ranges::copy(TerminatedText(source, limit), dest).out;
  *end = u'\0';
  return end;
}

// Copies the text with its NUL, and returns `dest`.
inline char16_t* WideStrCopy(char16_t* dest, const char16_t* source) {
  WideStrLCopy(dest, source, SIZE_MAX);
  return dest;
}

// The characters before the first NUL, or all of them.
[[nodiscard]] inline TBytes BytesFromChars(std::span<const char> chars) {
  return ToBytes(TerminatedText(chars.data(), chars.size()));
}

}  // namespace tazmir
