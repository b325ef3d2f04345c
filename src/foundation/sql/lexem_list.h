#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace tazmir {

// What a scan found: a class of lexemes (0 and below), or an entry of a table. The codes are plain
// integers because each dialect adds its own.
enum : int {
  lxEnd = 0,
  lxSymbol = -102,  // A symbol character that the symbol table lacks.
  lxIdentifier = -103,
  lxNumber = -105,
  lxString = -106,
  lxBlank = -107,
  lxComment = -108,

  // The symbols of the default table, in the order of their characters.
  lxExclamation = 1,
  lxDoubleQuote,
  lxHash,
  lxDollar,
  lxPercent,
  lxAmpersand,
  lxQuote,
  lxLeftBracket,
  lxRightBracket,
  lxAsterisk,
  lxPlus,
  lxComma,
  lxDash,
  lxPoint,
  lxSlash,
  lxColon,
  lxSemicolon,
  lxLess,
  lxEqual,
  lxMore,
  lxQuestion,
  lxAt,
  lxLeftSquareBracket,
  lxBackslash,
  lxRightSquareBracket,
  lxCircumflex,
  lxUnderline,
  lxGrave,

  // The keywords of the default table. SQL has codes of its own for these words.
  lxDefaultAND = 29,
  lxDefaultNOT,
  lxDefaultOR,
};

struct TLexemEntry {
  std::string_view Text;  // In upper case.
  int Code;               // 1 or above.
};

// Puts the entries of a table in the order that TLexemList needs.
template <size_t N>
consteval std::array<TLexemEntry, N> SortedLexems(const TLexemEntry (&entries)[N]) {
  auto sorted = std::to_array(entries);
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.Text < b.Text; });
  return sorted;
}

// A view of a constant table of symbols or keywords, as SortedLexems gives it.
class TLexemList {
 public:
  constexpr TLexemList() = default;
  template <size_t N>
  constexpr TLexemList(const std::array<TLexemEntry, N>& sorted) : entries_(sorted) {
    for (const TLexemEntry& entry : sorted) max_length_ = std::max(max_length_, entry.Text.size());
  }

  // Without regard to ASCII letter case; null when there is none.
  [[nodiscard]] const TLexemEntry* Find(std::string_view text) const;

  // The text of the first entry with that code, or the empty text.
  [[nodiscard]] std::string_view TextOf(int code) const;

  [[nodiscard]] constexpr size_t MaxLength() const { return max_length_; }

 private:
  std::span<const TLexemEntry> entries_;
  size_t max_length_ = 0;
};

extern const TLexemList DefaultSymbolLexems;
extern const TLexemList DefaultKeywordLexems;

}  // namespace tazmir
