#include "security/json/text/strings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "foundation/text/hex.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

// A backslash and a character of the first text stand for its twin in the second.
constexpr std::string_view kEscapeLetters = "\"\\/bfnrt";
constexpr std::string_view kEscapedBytes = "\"\\/\b\f\n\r\t";

constexpr auto kIsPlain = [] {
  std::array<bool, 256> plain{};
  std::fill(plain.begin() + ' ', plain.end(), true);
  for (uint8_t byte : kEscapedBytes) plain[byte] = false;
  return plain;
}();

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr size_t kUnitEscapeSize = 6;

bool IsHexText(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return HexDigitValue(c) >= 0; });
}

// The UTF-16 unit of a leading \uXXXX.
std::optional<char32_t> UnitEscapeAt(std::string_view text) {
  if (text.size() < kUnitEscapeSize || !text.starts_with("\\u")) return std::nullopt;
  const std::string_view digits = text.substr(2, 4);
  if (!IsHexText(digits)) return std::nullopt;
  char32_t unit = 0;
  for (char digit : digits) unit = unit << 4 | HexDigitValue(digit);
  return unit;
}

// Appends what the backslash at the start of `text` stands for, and tells how much that used up.
size_t AppendUnescaped(std::string& output, std::string_view text) {
  if (const auto unit = UnitEscapeAt(text)) {
    const auto next = UnitEscapeAt(text.substr(kUnitEscapeSize));
    if (IsHighSurrogate(*unit) && next && IsLowSurrogate(*next)) {
      const char16_t pair[] = {static_cast<char16_t>(*unit), static_cast<char16_t>(*next)};
      AppendCodePoint(output, FirstCodePoint(std::u16string_view(pair, 2)).value);
      return 2 * kUnitEscapeSize;
    }
    const bool is_lone = IsHighSurrogate(*unit) || IsLowSurrogate(*unit);
    AppendCodePoint(output, is_lone ? kReplacementCharacter : *unit);
    return kUnitEscapeSize;
  }
  const size_t known = text.size() > 1 ? kEscapeLetters.find(text[1]) : std::string_view::npos;
  if (known == std::string_view::npos) {
    output += '\\';
    return 1;
  }
  output += kEscapedBytes[known];
  return 2;
}

}  // namespace

std::string JSONQuoteString(std::string_view text) {
  return JSONIsQuoted(text) ? std::string(text) : '"' + std::string(text) + '"';
}

void AppendEscaped(std::string& output, std::string_view text, bool escape_slash) {
  size_t plain_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (kIsPlain[byte]) [[likely]]
      continue;
    if (byte == '/' && !escape_slash) continue;
    output += text.substr(plain_start, i - plain_start);
    plain_start = i + 1;
    if (const size_t known = kEscapedBytes.find(text[i]); known != std::string_view::npos) {
      output += '\\';
      output += kEscapeLetters[known];
    } else {
      output += Format("\\u%.4X", byte);
    }
  }
  output += text.substr(plain_start);
}

std::string UnescapeString(std::string_view text) {
  std::string output;
  output.reserve(text.size());
  for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\')) {
    output += text.substr(0, at);
    text.remove_prefix(at + AppendUnescaped(output, text.substr(at)));
  }
  output += text;
  return output;
}

TJSONOid ParseObjectIdText(std::string_view text) {
  std::string digits(text);
  for (std::string_view frame : {" ", "\"", ":", "{", "}", "$oid"}) {
    digits = ReplaceAll(digits, frame, "");
  }
  TJSONOid id{};
  CheckJSON(digits.size() == 2 * id.size() && IsHexText(digits), TCRJSONTag::jtObjectId);
  HexToBytesA(digits, id);
  return id;
}

}  // namespace tazmir
