#include "security/json/text/parser.h"

#include <cstdint>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using Kind = TJSONLexeme::Kind;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool IsDecimal(char c) { return IsDigit(c); }
bool StartsWord(char c) { return IsAsciiLetter(c) || c == '_' || static_cast<uint8_t>(c) >= 128; }
bool ContinuesWord(char c) { return StartsWord(c) || IsDigit(c) || c == '$'; }
bool ContinuesLine(char c) { return c != '\n' && c != '\r'; }
bool ContinuesRun(char c) { return !IsBlank(c) && c != ',' && c != ']' && c != '}'; }

bool IsKeyword(std::string_view word) {
  return word.size() <= 3 &&
         (SameText(word, "and") || SameText(word, "not") || SameText(word, "or"));
}

}  // namespace

TJSONParser::TJSONParser(std::string_view text) : text_(text) {
  if (text.starts_with(kByteOrderMark)) end_ = previous_end_ = kByteOrderMark.size();
}

std::string_view TJSONParser::GetNextRun() {
  const size_t size = GetNext().text.size();
  const size_t start = end_ - size;
  SkipWhile(ContinuesRun);
  lexeme_.text = text_.substr(start, end_ - start);
  return lexeme_.text;
}

void TJSONParser::Scan() {
  previous_end_ = end_;
  SkipWhile(IsBlank);
  const size_t start = end_;
  const Kind kind = start == text_.size() ? Kind::kEnd : ScanFrom(text_[end_++]);
  lexeme_ = {kind, text_.substr(start, end_ - start)};
  if (kind == Kind::kIdentifier && IsKeyword(lexeme_.text)) lexeme_.kind = Kind::kOther;
}

Kind TJSONParser::ScanFrom(char first) {
  if (first == '"') return SkipQuoted(first) ? Kind::kString : Kind::kOther;
  if (IsDigit(first)) {
    SkipWhile(IsDecimal);
    if (Peek() == '.' && IsDigit(Peek(1))) {
      ++end_;
      SkipWhile(IsDecimal);
    }
    return Kind::kNumber;
  }
  if (StartsWord(first)) {
    SkipWhile(ContinuesWord);
    return Kind::kIdentifier;
  }
  if (first == '\'') {
    SkipQuoted(first);
    return Kind::kOther;
  }
  if (first == '/' && Peek() == '/') {
    SkipWhile(ContinuesLine);
    return Kind::kOther;
  }
  if (first == '/' && Peek() == '*') {
    const size_t close = text_.find("*/", end_ + 1);
    end_ = close == std::string_view::npos ? text_.size() : close + 2;
    return Kind::kOther;
  }
  if (first < ' ') {
    throw Exception(
        Format("Parser: The unknown symbol $%.2X  '%s'", static_cast<uint8_t>(first), first));
  }
  return Kind::kSymbol;
}

// Moves past the closing quote, or else to the end.
bool TJSONParser::SkipQuoted(char quote) {
  for (size_t at = text_.find(quote, end_); at != std::string_view::npos;
       at = text_.find(quote, at + 1)) {
    // The opening quote stops this search.
    const size_t backslashes = at - 1 - text_.find_last_not_of('\\', at - 1);
    if (backslashes % 2 == 0) {
      end_ = at + 1;
      return true;
    }
  }
  end_ = text_.size();
  return false;
}

void TJSONParser::SkipWhile(bool (*matches)(char)) {
  size_t at = end_;
  while (at < text_.size() && matches(text_[at])) ++at;
  end_ = at;
}

}  // namespace tazmir
