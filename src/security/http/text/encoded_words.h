// The encoded words of RFC 2047, which carry any text in a header.
#pragma once

#include <string>
#include <string_view>

namespace tazmir {

// Encodes each run of words that hold a character outside printable ASCII or among `special_chars`.
// `encoding` is 'B' or 'Q'; with '8' the text is only converted to the character set. An encoded
// word has at most 75 characters and ends between two characters of the text.
[[nodiscard]] std::string EncodeHeaderWord(std::string_view text, std::string_view special_chars,
                                           char encoding, std::string_view charset);

// Decodes every encoded word, and drops the white space between two of them. Never fails.
[[nodiscard]] std::string DecodeHeader(std::string_view text);

}  // namespace tazmir
