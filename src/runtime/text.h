// Character classes, trimming and letter case. Nothing here looks at the process's locale.
#pragma once

#include <string>
#include <string_view>

namespace tazmir {

[[nodiscard]] constexpr bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
[[nodiscard]] constexpr bool IsAsciiLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// 0 to 15, or -1 for a character that is no hexadecimal digit.
[[nodiscard]] constexpr int HexDigitValue(char32_t c) {
  if (IsDigit(c)) return static_cast<int>(c - '0');
  const char32_t lower = c | 0x20;
  return lower >= 'a' && lower <= 'f' ? static_cast<int>(lower - 'a') + 10 : -1;
}

template <class Char>
[[nodiscard]] constexpr Char UpCase(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}
template <class Char>
[[nodiscard]] constexpr Char LowCase(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

// Remove blanks and control characters (codes up to 32). The result is a view of the argument.
[[nodiscard]] std::string_view TrimLeft(std::string_view text);
[[nodiscard]] std::string_view TrimRight(std::string_view text);
[[nodiscard]] std::string_view Trim(std::string_view text);
[[nodiscard]] std::u16string_view Trim(std::u16string_view text);

// These five know only the letters of ASCII, as keywords and protocol tokens do.
[[nodiscard]] std::string UpperCase(std::string_view text);
[[nodiscard]] std::string LowerCase(std::string_view text);
[[nodiscard]] bool SameText(std::string_view a, std::string_view b);
[[nodiscard]] bool StartsWithText(std::string_view text, std::string_view prefix);
// -1, 0 or 1, by the bytes of the upper-cased texts.
[[nodiscard]] int CompareText(std::string_view a, std::string_view b);

// Unicode's one-to-one case mappings. Anything that is not a well-formed character stays.
[[nodiscard]] char32_t UnicodeUpCase(char32_t c);
[[nodiscard]] std::string UnicodeUpperCase(std::string_view text);
[[nodiscard]] std::u16string UnicodeUpperCase(std::u16string_view text);
[[nodiscard]] std::string UnicodeLowerCase(std::string_view text);

// `text` with every occurrence of the non-empty `from` replaced by `to`.
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from,
                                     std::string_view to);
[[nodiscard]] std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from,
                                        std::u16string_view to);

}  // namespace tazmir
