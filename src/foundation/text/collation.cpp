#include "foundation/text/collation.h"

#include <functional>

#include "foundation/text/char_buffer.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

// Removes the first character. A unit that begins none sorts after all characters.
template <class Char>
char32_t TakeCharacter(std::basic_string_view<Char>& text) {
  constexpr char32_t kPastUnicode = 0x110000;
  const auto unit = static_cast<std::make_unsigned_t<Char>>(text.front());
  const TCodePoint c = unit < 0x80 ? TCodePoint{unit, 1, true} : FirstCodePoint(text);
  text.remove_prefix(c.valid ? c.size : 1);
  return c.valid ? c.value : kPastUnicode + unit;
}

// Sorting calls this for every pair, so it makes no folded copies.
template <class Char, class Fold>
int Collate(std::basic_string_view<Char> a, std::basic_string_view<Char> b, Fold fold) {
  while (!a.empty() && !b.empty()) {
    const char32_t from_a = TakeCharacter(a);
    const char32_t from_b = TakeCharacter(b);
    if (from_a == from_b) continue;
    if (const int order = SignOf(fold(from_a) <=> fold(from_b))) return order;
  }
  return b.empty() - a.empty();
}

}  // namespace

// The bytes of UTF-8 are in the order of its code points.
int CollateStr(std::string_view a, std::string_view b) {
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

int CollateText(std::string_view a, std::string_view b) { return Collate(a, b, UnicodeUpCase); }

int CompareWideStr(std::u16string_view a, std::u16string_view b) {
  return Collate(a, b, std::identity());
}

int CompareWideText(std::u16string_view a, std::u16string_view b) {
  return Collate(a, b, UnicodeUpCase);
}

int CompareBufW(const char16_t* a, const char16_t* b, size_t count) {
  return CompareWideStr(TerminatedText(a, count), TerminatedText(b, count));
}

int CompareTextBufW(const char16_t* a, const char16_t* b, size_t count) {
  return CompareWideText(TerminatedText(a, count), TerminatedText(b, count));
}

}  // namespace tazmir
