/*
 * Trims, compares, replaces and changes the case of text, with templates shared by UTF-8 and
 * UTF-16. The ASCII functions work byte by byte and leave bytes from 0x80 up as they are. The
 * Unicode ones decode one character at a time, look it up in a table of case runs and encode the
 * result again. Trimming returns views into the argument, while case changes and replacement build
 * new strings.
 */
#include "runtime/text.h"

#include <algorithm>

#include "runtime/case_tables.h"
#include "runtime/exception.h"
#include "runtime/utf.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

template <class Char>
bool IsTrimmed(Char c) {
  // Unsigned, because a plain char may be negative for bytes from 0x80 up, which would then count
  // as blanks.
  return static_cast<std::make_unsigned_t<Char>>(c) <= ' ';
}

template <class View>
View WithoutLeading(View text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  return text;
}

template <class View>
View WithoutTrailing(View text) {
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// Finds the first run whose `last` is not below `c`, so the runs must be sorted and must not
// overlap. A run from 0x100 with step 2 and shift 1 would turn 0x102 into 0x103 but leave 0x103
// alone.
char32_t OtherCase(std::span<const TCaseRun> runs, char32_t c) {
  const auto run = std::ranges::lower_bound(runs, c, {}, &TCaseRun::last);
  if (run == runs.end() || c < run->first || (c - run->first) % run->step != 0) return c;
  return c + run->shift;
}

char32_t UnicodeLowCase(char32_t c) { return c < 0x80 ? LowCase(c) : OtherCase(kLowerCaseRuns, c); }

template <auto Map, class Char>
std::basic_string<Char> Mapped(std::basic_string_view<Char> text) {
  std::basic_string<Char> result;
  // Only an estimate: a mapped character may take more or fewer units than its source.
  result.reserve(text.size());
  while (!text.empty()) {
    const TCodePoint next = FirstCodePoint(text);
    if (next.valid) {
      AppendCodePoint(result, Map(next.value));
    } else {
      // Malformed units are copied as they stand, so no data is lost.
      result += text.substr(0, next.size);
    }
    text.remove_prefix(next.size);
  }
  return result;
}

template <class Char>
std::basic_string<Char> Replaced(std::basic_string_view<Char> text,
                                 std::basic_string_view<Char> from,
                                 std::basic_string_view<Char> to) {
  // An empty `from` would be found at 0 again and again without shortening the text.
  TAZMIR_CHECK(!from.empty());
  std::basic_string<Char> result;
  for (size_t found; (found = text.find(from)) != text.npos;) {
    // The search resumes after the match, so inserted text is not searched: "aaa" with "aa"
    // replaced by "b" gives "ba".
    result.append(text.substr(0, found)).append(to);
    text.remove_prefix(found + from.size());
  }
  return result += text;
}

}  // namespace

std::string_view TrimLeft(std::string_view text) { return WithoutLeading(text); }
std::string_view TrimRight(std::string_view text) { return WithoutTrailing(text); }
std::string_view Trim(std::string_view text) { return WithoutTrailing(WithoutLeading(text)); }
std::u16string_view Trim(std::u16string_view text) { return WithoutTrailing(WithoutLeading(text)); }

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpCase(c);
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowCase(c);
  return result;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  // For a text shorter than the prefix, substr gives the whole text and SameText fails on the
  // sizes.
  return SameText(text.substr(0, prefix.size()), prefix);
}

int CompareText(std::string_view a, std::string_view b) {
  // Comparing as unsigned puts bytes from 0x80 up after ASCII. Since letters are raised first, "a"
  // counts as 0x41 and sorts before "_", 0x5F.
  const auto order = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(),
      [](unsigned char x, unsigned char y) { return UpCase(x) <=> UpCase(y); });
  return SignOf(order);
}

char32_t UnicodeUpCase(char32_t c) { return c < 0x80 ? UpCase(c) : OtherCase(kUpperCaseRuns, c); }

std::string UnicodeUpperCase(std::string_view text) { return Mapped<UnicodeUpCase>(text); }
std::u16string UnicodeUpperCase(std::u16string_view text) { return Mapped<UnicodeUpCase>(text); }
std::string UnicodeLowerCase(std::string_view text) { return Mapped<UnicodeLowCase>(text); }

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return Replaced(text, from, to);
}
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from,
                          std::u16string_view to) {
  return Replaced(text, from, to);
}

}  // namespace tazmir
