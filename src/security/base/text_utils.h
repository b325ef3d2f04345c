// Small text routines for lists, header words and URLs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tazmir {

// Without the tabs, line breaks and blanks at either end. Unlike Trim, it keeps other control
// characters.
[[nodiscard]] std::string_view TrimWhiteSpace(std::string_view text);

// The pieces between delimiters, without the empty ones. `trim` first strips tabs, line breaks and
// blanks from both ends of each.
[[nodiscard]] std::vector<std::string> SplitTrimmed(std::string_view text, char delimiter,
                                                    bool trim = true);

// Removes blanks, and no other white space.
[[nodiscard]] std::string RemoveSpaces(std::string_view text);

// Of a text that begins with a double quote, what follows it up to the next one or the end. Any
// other text comes back as it is.
[[nodiscard]] std::string UnquoteText(std::string_view text);

// Adds whichever of a leading "<" and a trailing ">" a non-empty text lacks.
[[nodiscard]] std::string AddAngleBrackets(std::string_view text);

// The first position from `start` on whose character is, or is not, in `set`. Positions count from
// 1, and 0 means none.
[[nodiscard]] size_t FindCharOf(std::string_view set, std::string_view text, size_t start = 1);
[[nodiscard]] size_t FindCharNotOf(std::string_view set, std::string_view text, size_t start = 1);

// Writes every byte but letters, digits and "-._~" as %XX.
[[nodiscard]] std::string UrlEncode(std::string_view text);

}  // namespace tazmir
