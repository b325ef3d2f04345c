#include "security/http/text/http_parser.h"

#include <algorithm>
#include <optional>

#include "foundation/text/encoding.h"
#include "foundation/text/strings.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "security/base/text_utils.h"

namespace tazmir {
namespace {

constexpr size_t kNowhere = std::string_view::npos;
constexpr std::string_view kWhitespace = "\t\n\r ";

std::vector<std::string_view> Fields(std::string_view text, char delimiter) {
  return SplitByDelimiters(text, {&delimiter, 1});
}

void SplitAuthority(std::string_view authority, TVxUrlParts& parts) {
  if (authority.find('@') != kNowhere) {
    std::string_view user_info = ExtractFirstWord(authority, "@");
    parts.User = ExtractFirstWord(user_info, ":");
    parts.Password = user_info;
  }
  const size_t bracket = authority.starts_with('[') ? authority.find(']') : kNowhere;
  parts.Host = authority.substr(0, authority.find(':', bracket == kNowhere ? 0 : bracket));
  parts.Port = authority.substr(parts.Host.size());
}

std::string_view SkipWhitespace(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(kWhitespace), text.size()));
}

// Where the first of `marks` stands outside quotes, or else the size of the text. Nothing when a
// quote is left open.
std::optional<size_t> FindUnquoted(std::string_view text, std::string_view marks) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (quoted && text[i] == '\\') {
      ++i;
    } else if (!quoted && CharInStr(text[i], marks)) {
      return i;
    }
  }
  return quoted ? std::nullopt : std::optional(text.size());
}

std::string Unquote(std::string_view text) {
  std::string plain;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
      if (i == 0 || i + 1 == text.size()) continue;
    } else if (quoted && text[i] == '\\' && i + 1 < text.size()) {
      ++i;
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace

TVxUrlParts TVxHttpParser::ParseURL(std::string_view url) {
  TVxUrlParts parts;
  if (const size_t length = SchemeLength(url); url.substr(length).starts_with('/')) {
    parts.Protocol = url.substr(0, length);
    url.remove_prefix(length);
  }
  parts.Fragment = CutOffFrom(url, '#');
  parts.Query = CutOffFrom(url, '?');

  if (url.starts_with("//")) url.remove_prefix(2);
  std::string_view path = CutOffFrom(url, '/');
  SplitAuthority(url, parts);

  parts.Parameters = CutOffFrom(path, ';');
  if (path.find('.') != kNowhere) {
    parts.Resource = path.substr(path.rfind('/') + 1);
    path.remove_suffix(parts.Resource.size());
  }
  parts.Path = path.empty() ? "/" : path;
  return parts;
}

TStrValueItem TVxHttpParser::SplitHeaderLine(std::string_view line) {
  const std::string_view name = ExtractFirstWord(line, ":");
  return {std::string(name), std::string(Trim(line))};
}

std::vector<std::string> TVxHttpParser::ParseTokens(std::string_view text, char delimiter) {
  std::vector<std::string> tokens;
  while (!text.empty()) tokens.emplace_back(Trim(ExtractFirstWord(text, {&delimiter, 1})));
  return tokens;
}

bool TVxHttpParser::HasToken(std::string_view token, std::string_view value) {
  return std::ranges::any_of(
      Fields(value, ','), [token](std::string_view field) { return SameText(Trim(field), token); });
}

std::string TVxHttpParser::ReplaceToken(std::string_view value, std::string_view old_token,
                                        std::string_view new_token) {
  size_t start = 0;
  for (const std::string_view field : Fields(value, ',')) {
    if (SameText(Trim(field), old_token)) {
      const std::string_view before = value.substr(0, start);             // Ends with a comma.
      const std::string_view after = value.substr(start + field.size());  // Begins with one.
      if (!new_token.empty()) return Format("%s%s%s%s", before, start ? " " : "", new_token, after);
      if (!after.empty()) return Format("%s%s", before, after.substr(1));
      return std::string(before.substr(0, start - 1));
    }
    start += field.size() + 1;
  }
  return Format("%s%s%s", value, value.empty() || new_token.empty() ? "" : ", ", new_token);
}

TStrValueStringList TVxHttpParser::ParseParameters(std::string_view text) {
  text = TrimWhiteSpace(text);
  if (text.starts_with('{') && text.ends_with('}')) {
    text = TrimWhiteSpace(text.substr(1, text.size() - 2));
  }

  TStrValueStringList parameters;
  while (!text.empty()) {
    const std::optional<size_t> end = FindUnquoted(text, ",");
    if (!end) break;
    const std::string_view pair = text.substr(0, *end);
    text = SkipWhitespace(text.substr(std::min(*end + 1, text.size())));

    const size_t separator = FindUnquoted(pair, "=:").value();
    const std::string name = Unquote(pair.substr(0, separator));
    const std::string_view value = pair.substr(std::min(separator + 1, pair.size()));
    if (!name.empty()) parameters.Add(name, Unquote(SkipWhitespace(value)));
  }
  return parameters;
}

std::string TVxHttpParser::UrlEncode(std::string_view text, const Encoding* encoding) {
  if (!encoding) encoding = &Encoding::UTF8();
  const TBytes unmappable = encoding->GetBytes(std::string_view("?"));

  std::string encoded;
  while (!text.empty()) {
    const TCodePoint code = FirstCodePoint(text);
    const std::string_view character = text.substr(0, code.size);
    const auto first = static_cast<uint8_t>(text.front());
    text.remove_prefix(code.size);

    if (first == ' ') {
      encoded += '+';
    } else if (IsUnreservedChar(first)) {
      encoded += character;
    } else if (const TBytes bytes = encoding->GetBytes(character);
               bytes.empty() || (bytes == unmappable && first != '?')) {
      encoded += Format("&#%d;", code.valid ? static_cast<uint32_t>(code.value) : first);
    } else {
      for (const uint8_t byte : bytes) encoded += Format("%%%.2X", byte);
    }
  }
  return encoded;
}

std::string TVxHttpParser::GetToken(std::string_view text, char delimiter, size_t index) {
  const std::vector<std::string_view> fields = Fields(text, delimiter);
  return index >= 1 && index <= fields.size() ? std::string(fields[index - 1]) : "";
}

size_t TVxHttpParser::GetTokenCount(std::string_view text, char delimiter) {
  return Fields(text, delimiter).size();
}

}  // namespace tazmir
