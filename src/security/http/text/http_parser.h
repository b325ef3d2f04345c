#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/value_list.h"
#include "security/http/text/url.h"

namespace tazmir {

class Encoding;

inline constexpr std::u16string_view UrlUnreservedChars =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*-._";

// The texts of HTTP: URLs, header lines, token lists and challenges. Nothing here fails on bad
// text, and tokens are compared without regard to ASCII letter case.
class TVxHttpParser {
 public:
  TVxHttpParser() = delete;

  // Without a protocol, a text that does not begin with a slash begins with its host.
  [[nodiscard]] static TVxUrlParts ParseURL(std::string_view url);

  // At the first colon. Only the value is trimmed.
  [[nodiscard]] static TStrValueItem SplitHeaderLine(std::string_view line);

  // The trimmed fields, empty ones too; but a delimiter at the very end starts no further one.
  [[nodiscard]] static std::vector<std::string> ParseTokens(std::string_view text, char delimiter);

  // For comma-separated lists. ReplaceToken changes the first match, removes it for an empty
  // `new_token`, and without a match appends.
  [[nodiscard]] static bool HasToken(std::string_view token, std::string_view value);
  [[nodiscard]] static std::string ReplaceToken(std::string_view value, std::string_view old_token,
                                                std::string_view new_token);

  // Comma-separated name=value or name:value pairs, possibly in braces. Quoted texts lose their
  // quotes and escapes. A quote that is never closed drops its pair and ends the list.
  [[nodiscard]] static TStrValueStringList ParseParameters(std::string_view text);

  // As forms do: a space is "+", and a character that the encoding (by default UTF-8) lacks is a
  // numeric character reference.
  [[nodiscard]] static std::string UrlEncode(std::string_view text,
                                             const Encoding* encoding = nullptr);

  // Untrimmed fields, counted from 1. An empty text has none, and one out of range is empty.
  [[nodiscard]] static std::string GetToken(std::string_view text, char delimiter, size_t index);
  [[nodiscard]] static size_t GetTokenCount(std::string_view text, char delimiter);

  [[nodiscard]] static constexpr bool IsUnreservedChar(char16_t c) {
    return UrlUnreservedChars.find(c) != std::u16string_view::npos;
  }
};

}  // namespace tazmir
