// The small texts inside JSON text: quoted strings, their escapes, and ObjectIds.
#pragma once

#include <string>
#include <string_view>

#include "security/json/value/scalars.h"

namespace tazmir {

// These three look only at the two ends, and know nothing of escapes.
[[nodiscard]] constexpr bool JSONIsQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}
[[nodiscard]] constexpr std::string_view JSONUnquoteString(std::string_view text) {
  return JSONIsQuoted(text) ? text.substr(1, text.size() - 2) : text;
}
[[nodiscard]] std::string JSONQuoteString(std::string_view text);

// Escapes quotation marks, backslashes and control bytes, and "/" if asked. All other bytes stay.
void AppendEscaped(std::string& output, std::string_view text, bool escape_slash);

// A lone surrogate becomes U+FFFD. Unknown and incomplete escapes stay as they are.
[[nodiscard]] std::string UnescapeString(std::string_view text);

// Reads 24 hexadecimal digits: bare, quoted or as an "$oid" object. Raises JSONException.
[[nodiscard]] TJSONOid ParseObjectIdText(std::string_view text);

}  // namespace tazmir
