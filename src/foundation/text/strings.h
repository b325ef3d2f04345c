// Small routines on 8-bit text. Positions count bytes from 1, and 0 means "nowhere". A view that is
// returned lies in the argument.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"

namespace tazmir {

// The first or last `count` bytes, less a character that this would split.
[[nodiscard]] std::string_view StrLeft(std::string_view text, size_t count);
[[nodiscard]] std::string_view StrRight(std::string_view text, size_t count);

// The first position of `part` that is not before `start`. An empty part is found nowhere.
[[nodiscard]] size_t PosFrom(std::string_view part, std::string_view text, size_t start);

// What stands between a leading quote and its match, with doubled quotes made single. A text that
// is not quoted so comes back as it is.
[[nodiscard]] std::string DequoteStr(std::string_view text, char quote);

// The index, from 0, of the first entry that is exactly `text`: letter case counts.
[[nodiscard]] std::optional<size_t> IndexOfText(std::string_view text,
                                                std::span<const std::string_view> list);

struct TUtf32Char {
  char32_t code;
  size_t length;  // In units of the text.

  bool operator==(const TUtf32Char&) const = default;
};

// The character at a position; one outside the text raises EArgumentOutOfRangeException. The 8-bit
// form takes a single byte. The UTF-16 form raises EArgumentException for an unpaired surrogate.
[[nodiscard]] TUtf32Char ConvertToUtf32(std::string_view text, size_t position);
[[nodiscard]] TUtf32Char ConvertToUtf32(std::u16string_view text, size_t position);

// The position after the character at `position`, which must lie in the text.
[[nodiscard]] size_t NextCharIndex(std::string_view text, size_t position);

// Empty for a count below 1.
[[nodiscard]] std::string AnsiStringOfChar(char c, ptrdiff_t count);
[[nodiscard]] std::u16string WideStringOfChar(char16_t c, ptrdiff_t count);

// A set of bytes: TCharSet("_$") | TCharSet::Range('a', 'z').
class TCharSet {
 public:
  constexpr TCharSet() = default;
  constexpr explicit TCharSet(std::string_view members) {
    for (const char c : members) Include(static_cast<uint8_t>(c));
  }

  [[nodiscard]] static constexpr TCharSet Range(uint8_t first, uint8_t last) {
    TCharSet set;
    for (int c = first; c <= last; ++c) set.Include(static_cast<uint8_t>(c));
    return set;
  }

  constexpr void Include(uint8_t c) { words_[c / 64] |= uint64_t{1} << c % 64; }
  [[nodiscard]] constexpr bool Contains(uint8_t c) const { return words_[c / 64] >> c % 64 & 1; }

  constexpr TCharSet operator|(TCharSet other) const {
    for (size_t i = 0; i < words_.size(); ++i) other.words_[i] |= words_[i];
    return other;
  }

 private:
  std::array<uint64_t, 4> words_{};
};

[[nodiscard]] constexpr bool InCharSet(uint8_t c, const TCharSet& set) { return set.Contains(c); }

[[nodiscard]] constexpr bool CharInStr(char c, std::string_view text) {
  return text.find(c) != std::string_view::npos;
}
[[nodiscard]] inline bool CharInStr(uint8_t byte, ByteView bytes) {
  return CharInStr(static_cast<char>(byte), AsText(bytes));
}

// Splits at every character of `delimiters` and keeps empty parts. An empty text has no parts.
[[nodiscard]] std::vector<std::string_view> SplitByDelimiters(std::string_view text,
                                                              std::string_view delimiters);

// The text before the first `delimiter`, or all of it.
[[nodiscard]] std::string_view GetFirstWord(std::string_view text,
                                            std::string_view delimiter = " ");

// The same, and removes the word and its delimiter from `text`.
std::string_view ExtractFirstWord(std::string_view& text, std::string_view delimiter = " ");
std::string ExtractFirstWord(std::string& text, std::string_view delimiter = " ");

// Whether StrToInt would read it.
[[nodiscard]] bool IsIntegerText(std::string_view text);

// "Hour", "Day", "Month" and "True" for 1 to 4, else "False".
[[nodiscard]] std::string_view EnumText(int value);

}  // namespace tazmir
