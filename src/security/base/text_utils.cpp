#include "security/base/text_utils.h"

#include <algorithm>

#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

size_t ToIndex(size_t position) { return position == 0 ? 0 : position - 1; }
size_t ToPosition(size_t index) { return index == kNotFound ? 0 : index + 1; }

bool IsUnreserved(char c) {
  return IsAsciiLetter(c) || IsDigit(c) || std::string_view("-._~").find(c) != kNotFound;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kWhiteSpace = "\t\n\r ";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == kNotFound) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

std::vector<std::string> SplitTrimmed(std::string_view text, char delimiter, bool trim) {
  std::vector<std::string> pieces;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(delimiter, start), text.size());
    std::string_view piece = text.substr(start, end - start);
    if (trim) piece = TrimWhiteSpace(piece);
    if (!piece.empty()) pieces.emplace_back(piece);
    start = end + 1;
  }
  return pieces;
}

std::string RemoveSpaces(std::string_view text) { return ReplaceAll(text, " ", ""); }

std::string UnquoteText(std::string_view text) {
  if (!text.starts_with('"')) return std::string(text);
  text.remove_prefix(1);
  return std::string(text.substr(0, text.find('"')));
}

std::string AddAngleBrackets(std::string_view text) {
  if (text.empty()) return {};
  return Format("%s%s%s", text.starts_with('<') ? "" : "<", text, text.ends_with('>') ? "" : ">");
}

size_t FindCharOf(std::string_view set, std::string_view text, size_t start) {
  return ToPosition(text.find_first_of(set, ToIndex(start)));
}

size_t FindCharNotOf(std::string_view set, std::string_view text, size_t start) {
  return ToPosition(text.find_first_not_of(set, ToIndex(start)));
}

std::string UrlEncode(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    if (IsUnreserved(c)) {
      encoded += c;
    } else {
      encoded += Format("%%%.2X", static_cast<uint8_t>(c));
    }
  }
  return encoded;
}

}  // namespace tazmir
