#pragma once

#include <string>
#include <string_view>

namespace tazmir {

class Encoding;

// Decodes the text of a query or a form: "+", %XX, %uXXXX and numeric character references such as
// "&#8364;". The bytes are in `encoding`, by default UTF-8, which is not validated.
//
// A malformed escape or reference raises EArgumentOutOfRangeException "Unknown symbol".
[[nodiscard]] std::string UrlDecode(std::string_view text, const Encoding* encoding = nullptr);

}  // namespace tazmir
