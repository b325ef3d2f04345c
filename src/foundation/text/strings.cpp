#include "foundation/text/strings.h"

#include <algorithm>

#include "foundation/errors.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

constexpr size_t kNowhere = std::string_view::npos;

}  // namespace

std::string_view StrLeft(std::string_view text, size_t count) { return CutText(text, count); }

std::string_view StrRight(std::string_view text, size_t count) {
  if (count >= text.size()) return text;
  const size_t cut = text.size() - count;
  const size_t whole = CutText(text, cut).size();
  return text.substr(whole == cut ? cut : whole + FirstCodePoint(text.substr(whole)).size);
}

size_t PosFrom(std::string_view part, std::string_view text, size_t start) {
  const size_t index = part.empty() ? kNowhere : text.find(part, std::max<size_t>(start, 1) - 1);
  return index == kNowhere ? 0 : index + 1;
}

std::string DequoteStr(std::string_view text, char quote) {
  if (!text.starts_with(quote)) return std::string(text);
  std::string inner;
  std::string_view rest = text.substr(1);
  for (size_t next; (next = rest.find(quote)) != kNowhere;) {
    inner += rest.substr(0, next);
    rest.remove_prefix(next + 1);
    if (!rest.starts_with(quote)) {
      if (!inner.empty()) return inner;
      break;
    }
    inner += quote;
    rest.remove_prefix(1);
  }
  return text.ends_with(quote) ? inner : std::string(text);
}

std::optional<size_t> IndexOfText(std::string_view text, std::span<const std::string_view> list) {
  const auto found = std::ranges::find(list, text);
  if (found == list.end()) return std::nullopt;
  return found - list.begin();
}

TUtf32Char ConvertToUtf32(std::string_view text, size_t position) {
  CheckStringIndex(position, 1, text.size());
  return {static_cast<uint8_t>(text[position - 1]), 1};
}

TUtf32Char ConvertToUtf32(std::u16string_view text, size_t position) {
  CheckStringIndex(position, 1, text.size());
  const TCodePoint c = FirstCodePoint(text.substr(position - 1));
  if (!c.valid) throw EArgumentException(Format("Unpaired surrogate at index %d", position));
  return {c.value, c.size};
}

size_t NextCharIndex(std::string_view text, size_t position) {
  TAZMIR_CHECK(position >= 1 && position <= text.size());
  return position + FirstCodePoint(text.substr(position - 1)).size;
}

std::string AnsiStringOfChar(char c, ptrdiff_t count) {
  return std::string(std::max<ptrdiff_t>(count, 0), c);
}

std::u16string WideStringOfChar(char16_t c, ptrdiff_t count) {
  return std::u16string(std::max<ptrdiff_t>(count, 0), c);
}

std::vector<std::string_view> SplitByDelimiters(std::string_view text,
                                                std::string_view delimiters) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  for (size_t end; (end = text.find_first_of(delimiters)) != kNowhere;) {
    parts.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  parts.push_back(text);
  return parts;
}

std::string_view GetFirstWord(std::string_view text, std::string_view delimiter) {
  return delimiter.empty() ? text : text.substr(0, text.find(delimiter));
}

std::string_view ExtractFirstWord(std::string_view& text, std::string_view delimiter) {
  const std::string_view word = GetFirstWord(text, delimiter);
  text.remove_prefix(std::min(word.size() + delimiter.size(), text.size()));
  return word;
}

std::string ExtractFirstWord(std::string& text, std::string_view delimiter) {
  std::string word(GetFirstWord(text, delimiter));
  text.erase(0, word.size() + delimiter.size());
  return word;
}

bool IsIntegerText(std::string_view text) { return TryStrToInt(text).has_value(); }

std::string_view EnumText(int value) {
  constexpr std::string_view kTexts[] = {"Hour", "Day", "Month", "True"};
  return value >= 1 && value <= std::ssize(kTexts) ? kTexts[value - 1] : "False";
}

}  // namespace tazmir
