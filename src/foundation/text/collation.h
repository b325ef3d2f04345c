// The order in which data is sorted: by code point, the same in UTF-8 and UTF-16 and under every
// locale. The "Text" forms compare after Unicode upper-casing. All return -1, 0 or 1.
#pragma once

#include <string_view>

namespace tazmir {

[[nodiscard]] int CollateStr(std::string_view a, std::string_view b);
[[nodiscard]] int CollateText(std::string_view a, std::string_view b);

[[nodiscard]] int CompareWideStr(std::u16string_view a, std::u16string_view b);
[[nodiscard]] int CompareWideText(std::u16string_view a, std::u16string_view b);

// Each text ends after `count` units or at a NUL.
[[nodiscard]] int CompareBufW(const char16_t* a, const char16_t* b, size_t count);
[[nodiscard]] int CompareTextBufW(const char16_t* a, const char16_t* b, size_t count);

}  // namespace tazmir
