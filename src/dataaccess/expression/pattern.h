#pragma once

#include <string_view>

namespace tazmir {

// Whether the whole of `text` matches; letter case counts. "%" and "*" stand for any number of
// characters and "_" for one. A backslash before one of these, or before itself, makes it plain.
// The time is at most proportional to the product of the two lengths.
[[nodiscard]] bool MatchesPattern(std::string_view text, std::string_view pattern);

}  // namespace tazmir
