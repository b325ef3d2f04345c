/*
 * Cuts text into lexemes on demand, holding its place in current_. The reading methods go through
 * Scan, which first notes where it starts, so that Back can return there, and lets the source drop
 * older text. It then passes over blanks and comments, or returns them, until ScanToken picks a
 * scanner by the first character. The scanners move current_ and cut the lexeme from lexem_start_
 * up to it. Keywords are told from identifiers only afterwards, in InternalGetNext.
 */
#include "foundation/sql/parser.h"

#include <string>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

int DepthChange(int code) { return (code == lxLeftBracket) - (code == lxRightBracket); }

}  // namespace

void TParser::SetText(std::string_view text) {
  source_ = TParserSource(text);
  ToBegin();
}

void TParser::ToBegin() {
  current_ = scan_start_ = {};
  previous_scan_start_ = lexem_start_ = 0;
}

TLexem TParser::GetNextNoKeyword() {
  const ScopeExit restore([this, was_off = keywords_off_] { keywords_off_ = was_off; });
  keywords_off_ = true;
  return GetNext();
}

TLexem TParser::InternalGetNext() {
  const TLexem lexem = Scan();
  if (lexem.Code != lxIdentifier || keywords_off_) return lexem;
  const TLexemEntry* keyword = KeywordLexems.Find(lexem.Text);
  return keyword ? TLexem{keyword->Code, Uppercase ? keyword->Text : lexem.Text} : lexem;
}

int TParser::ToLexem(int code, bool skip_blocks) {
  for (int depth = 0;;) {
    const int read = InternalGetNext().Code;
    // In "(SELECT a FROM b) FROM c" the first FROM is read at depth 1 and passed; the second, at
    // 0, ends the search.
    if (skip_blocks) depth += DepthChange(read);
    if (read == lxEnd || (read == code && depth == 0)) return read;
  }
}

int TParser::ToLexemOneOf(std::initializer_list<int> codes, bool stop_at_close) {
  for (int depth = 0;;) {
    const int read = InternalGetNext().Code;
    depth += DepthChange(read);
    // A parenthesis among `codes` never counts as wanted; it only moves the depth.
    const bool wanted = DepthChange(read) == 0 && std::ranges::find(codes, read) != codes.end();
    if (read == lxEnd || (wanted && depth == 0) || (stop_at_close && depth < 0)) return read;
  }
}

bool TParser::FindWord(std::string_view word) {
  for (TLexem lexem = Scan(); lexem.Code != lxEnd; lexem = Scan()) {
    const bool is_word = lexem.Code != lxString && lexem.Code != lxComment && lexem.Code != lxBlank;
    if (is_word && SameText(lexem.Text, word)) return true;
  }
  return false;
}

bool TParser::IsSymbol(char c) const {
  const auto code = static_cast<unsigned char>(c);
  return code > ' ' && code <= 127 && !IsAsciiLetter(code) && !IsDigit(code) && c != '_';
}

bool TParser::IsAlpha(char c) const {
  const auto code = static_cast<unsigned char>(c);
  // Bytes from 128 up belong to longer UTF-8 characters, which so stay whole inside a name without
  // being decoded.
  return IsAsciiLetter(code) || c == '_' || code >= 128;
}

void TParser::ScanToQuote(char quote) {
  const bool count_lines = CountsLinesInStrings();
  while (!AtEnd() && Peek() != quote) count_lines ? AdvanceCountingLines() : Advance();
}

TLexem TParser::Scan() {
  previous_scan_start_ = scan_start_.offset;
  // Taken before anything is skipped, so Back also returns to the blanks and comments ahead of the
  // lexeme.
  scan_start_ = current_;
  source_.Forget(current_.offset);
  while (true) {
    lexem_start_ = current_.offset;
    if (AtEnd()) return {};
    if (SkipBlanks()) {
      if (!OmitBlank) return Scanned(lxBlank);
    } else if (SkipComment()) {
      if (!OmitComment) return Scanned(lxComment);
    } else {
      return ScanToken();
    }
  }
}

bool TParser::SkipBlanks() {
  for (char c = Peek(); c == ' ' || c == '\t' || IsLineBreak(c); c = Peek()) AdvanceCountingLines();
  return current_.offset > lexem_start_;
}

bool TParser::SkipComment() {
  if (!DisableLineComments && IsLineComment(Peek(), Peek(1))) {
    while (!AtEnd() && !IsLineBreak(Peek())) Advance();
    return true;
  }
  if (CommentBegin.empty() || !LookingAt(CommentBegin)) return false;
  Advance(CommentBegin.size());
  SkipPast(CommentEnd, /*count_lines=*/true);
  return true;
}

TLexem TParser::ScanToken() {
  const char c = Peek();
  // Letters are tested first, so a dialect that counts "$" as a letter reads an identifier there
  // and does not reach the dollar-quote test.
  if (IsAlpha(c)) {
    const bool q_quoted = QQuotedStrings && UpCase(c) == 'Q' && IsStringQuote(Peek(1));
    return q_quoted ? ScanQQuoted() : ScanIdentifier();
  }
  if (IsDigit(c)) return ScanNumber();
  if (!IsSymbol(c)) {
    throw Exception(Format("Parser: The unknown symbol $%.2X  '%s'", static_cast<uint8_t>(c), c));
  }
  if (IsStringQuote(c)) return ScanQuoted(lxString, KeepQuotes);
  if (IsIdentQuote(c)) return ScanQuoted(lxIdentifier, /*keep_quotes=*/true);
  if (DollarQuotedStrings && c == '$' && source_.Has(current_.offset + 1) && !IsDigit(Peek(1))) {
    return ScanDollarQuoted();
  }
  return ScanSymbol();
}

TLexem TParser::ScanIdentifier() {
  for (char c = Peek(); IsAlpha(c) || IsDigit(c) || c == '$'; c = Peek()) Advance();
  return Scanned(lxIdentifier);
}

TLexem TParser::ScanNumber() {
  while (IsDigit(Peek())) Advance();
  // The separator needs a digit after it: "1.5" is one number, while "1.x" gives the number 1 and
  // leaves the point unread.
  if (Peek() == DecSeparator && IsDigit(Peek(1))) {
    Advance();
    while (IsDigit(Peek())) Advance();
  }
  return Scanned(lxNumber);
}

TLexem TParser::ScanQuoted(int code, bool keep_quotes) {
  const char quote = Peek();
  Advance();
  ScanToQuote(quote);
  // For 'ab' at offset 4 the body runs from 5 to 7, and the position ends at 8, past the closing
  // quote.
  const size_t body_end = current_.offset;
  if (!AtEnd()) Advance();
  return keep_quotes ? Scanned(code) : ScannedString(lexem_start_ + 1, body_end);
}

TLexem TParser::ScanQQuoted() {
  constexpr std::string_view kOpening = "(<[{";
  constexpr std::string_view kClosing = ")>]}";
  const char quote = Peek(1);
  Advance(2);
  const char opening = Peek();
  if (!AtEnd()) AdvanceCountingLines();

  const size_t pair = kOpening.find(opening);
  // A bracket is closed by its partner, any other character by itself: q'[it's]' ends at "]'", so
  // the inner apostrophe is text, and q'!a!' ends at "!'".
  const std::string terminator{pair == std::string_view::npos ? opening : kClosing[pair], quote};
  const size_t body_start = current_.offset;
  return ScannedString(body_start, SkipPast(terminator, /*count_lines=*/true));
}

TLexem TParser::ScanDollarQuoted() {
  Advance();
  SkipPast("$", CountsLinesInStrings());
  const size_t body_start = current_.offset;
  // The tag, both "$" included, is copied because the search for it may read more of a stream and
  // so invalidate a view of the window.
  const std::string tag(CopyText(lexem_start_, body_start - lexem_start_));
  return ScannedString(body_start, SkipPast(tag, CountsLinesInStrings()));
}

TLexem TParser::ScanSymbol() {
  const TLexemEntry* longest = nullptr;
  for (size_t size = 1; size <= SymbolLexems.MaxLength() && IsSymbol(Peek(size - 1)); ++size) {
    // A miss does not end the loop, so a long symbol is found even when its shorter beginnings are
    // not in the table.
    if (const TLexemEntry* entry = SymbolLexems.Find(CopyText(lexem_start_, size))) longest = entry;
  }
  Advance(longest ? longest->Text.size() : 1);
  return Scanned(longest ? longest->Code : lxSymbol);
}

size_t TParser::SkipPast(std::string_view terminator, bool count_lines) {
  while (!AtEnd() && !LookingAt(terminator)) count_lines ? AdvanceCountingLines() : Advance();
  const size_t before = current_.offset;
  if (!AtEnd()) Advance(terminator.size());
  return before;
}

void TParser::AdvanceCountingLines() {
  const char c = Peek();
  // "\r\n" is one break: in "a\r\nb" the position goes from 1 to 3, and line_start becomes 3, the
  // offset of b.
  Advance(c == '\r' && Peek(1) == '\n' ? 2 : 1);
  if (IsLineBreak(c)) {
    ++current_.line;
    current_.line_start = current_.offset;
  }
}

TLexem TParser::ScannedString(size_t body_start, size_t body_end) {
  if (KeepQuotes) return Scanned(lxString);
  return {lxString, CopyText(body_start, body_end - body_start)};
}

}  // namespace tazmir
