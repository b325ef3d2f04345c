// Windows code page numbers: which one a locale uses, and what iconv calls it.
#pragma once

#include <string>
#include <string_view>

namespace tazmir {

// For an identifier of the form language[-script][_region][@variant]. The default is 1252.
[[nodiscard]] int AnsiCodePageOfLocale(std::string_view locale);

// The same for the user's locale.
[[nodiscard]] int GetLocaleAnsiCodePage();

// Whether iconv knows the name shows only when it is used.
[[nodiscard]] std::string CharsetNameOfCodePage(int code_page);

// The most bytes that `char_count` UTF-16 units can take in that code page, shift sequences
// included.
[[nodiscard]] size_t MaxByteCountOfCodePage(int code_page, size_t char_count);

}  // namespace tazmir
