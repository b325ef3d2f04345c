#pragma once

#include <initializer_list>
#include <string_view>

#include "foundation/sql/lexem_list.h"
#include "foundation/sql/parser_source.h"

namespace tazmir {

struct TLexem {
  int Code = lxEnd;

  // From a text source it is valid as long as that text; from a stream, until the next scan.
  std::string_view Text;
};

// A table-driven lexer for blanks, comments, identifiers, numbers, strings and symbols.
//
// Numbers have no sign or exponent. A doubled quote is two adjacent strings. A string or comment
// that is not closed runs to the end of the text. A dialect overrides the character tests, and sets
// the tables and options in its constructor. Not thread-safe.
class TParser {
 public:
  // Keeps a copy of the text.
  explicit TParser(std::string_view text) : source_(text) {}

  // See TParserSource.
  explicit TParser(TStream& stream, int64_t size = -1, const Encoding* encoding = nullptr)
      : source_(stream, size, encoding) {}

  virtual ~TParser() = default;

  // The options; a change takes effect at the next scan.
  bool OmitBlank = true;
  bool OmitComment = false;
  bool DisableLineComments = false;
  bool Uppercase = true;    // Of keywords.
  bool KeepQuotes = false;  // Of strings; a quoted identifier always keeps its own.
  bool CountLinesInStrings = false;
  bool QQuotedStrings = false;       // q'[text]'
  bool DollarQuotedStrings = false;  // $tag$text$tag$
  char DecSeparator = '.';
  std::string_view CommentBegin = "/*";  // Empty for no block comments.
  std::string_view CommentEnd = "*/";
  TLexemList SymbolLexems = DefaultSymbolLexems;
  TLexemList KeywordLexems = DefaultKeywordLexems;

  // Starts again on another text.
  void SetText(std::string_view text);

  // Starts again at offset 0. A stream is not rewound, so this works only within its first block.
  void ToBegin();

  // Gives lxEnd at the end of the text, again and again. A control character raises Exception.
  virtual TLexem GetNext() { return InternalGetNext(); }

  // The same, but a keyword comes back as an identifier.
  TLexem GetNextNoKeyword();

  // Undoes the latest scan, and only that one.
  void Back() { current_ = scan_start_; }

  // These read up to a lexeme and return its code, or lxEnd. With `skip_blocks`, and always for the
  // second, only a lexeme outside parentheses counts. `stop_at_close` also stops at the ")" that
  // closes the level where the search began.
  int ToLexem(int code, bool skip_blocks = false);
  int ToLexemOneOf(std::initializer_list<int> codes, bool stop_at_close = false);

  // Reads up to an identifier, keyword, number or symbol that is `word` in any letter case.
  bool FindWord(std::string_view word);

  [[nodiscard]] static bool IsSymbolCode(int code) {
    return code >= lxExclamation && code <= lxGrave;
  }
  [[nodiscard]] std::string_view GetSymbolText(int code) const { return SymbolLexems.TextOf(code); }

  // 0-based offsets just past the latest lexeme, the one before it, and the one before that.
  [[nodiscard]] size_t CurrPos() const { return current_.offset; }
  [[nodiscard]] size_t PrevPos() const { return scan_start_.offset; }
  [[nodiscard]] size_t PrevPrevPos() const { return previous_scan_start_; }

  // Where the latest lexeme begins, its quotes included.
  [[nodiscard]] size_t LexemPos() const { return lexem_start_; }

  // The 0-based lines and columns of CurrPos and PrevPos.
  [[nodiscard]] size_t CurrLine() const { return current_.line; }
  [[nodiscard]] size_t PrevLine() const { return scan_start_.line; }
  [[nodiscard]] size_t CurrCol() const { return current_.offset - current_.line_start; }
  [[nodiscard]] size_t PrevCol() const { return scan_start_.offset - scan_start_.line_start; }

  // By 0-based offset; NUL past the end.
  [[nodiscard]] char GetChar(size_t offset) { return source_.At(offset); }
  [[nodiscard]] std::string_view CopyText(size_t offset, size_t count) {
    return source_.Slice(offset, count);
  }

  [[nodiscard]] TStream* Stream() const { return source_.Stream(); }

 protected:
  // The quote characters must be symbols too.
  [[nodiscard]] virtual bool IsSymbol(char c) const;
  [[nodiscard]] virtual bool IsAlpha(char c) const;
  [[nodiscard]] virtual bool IsStringQuote(char c) const { return c == '\'' || c == '"'; }
  [[nodiscard]] virtual bool IsIdentQuote(char) const { return false; }
  [[nodiscard]] virtual bool IsLineComment(char c, char next) const {
    return c == '/' && next == '/';
  }

  // Moves from just after an opening quote onto its closing one, or to the end of the text.
  virtual void ScanToQuote(char quote);

  TLexem InternalGetNext();

  // The characters at the position, for overrides of ScanToQuote.
  [[nodiscard]] bool AtEnd() { return !source_.Has(current_.offset); }
  [[nodiscard]] char Peek(size_t ahead = 0) { return source_.At(current_.offset + ahead); }
  void Advance(size_t count = 1) { current_.offset += count; }

 private:
  struct TPosition {
    size_t offset = 0;
    size_t line = 0;
    size_t line_start = 0;
  };

  TLexem Scan();
  bool SkipBlanks();
  bool SkipComment();
  TLexem ScanToken();
  TLexem ScanIdentifier();
  TLexem ScanNumber();
  TLexem ScanQuoted(int code, bool keep_quotes);
  TLexem ScanQQuoted();
  TLexem ScanDollarQuoted();
  TLexem ScanSymbol();

  // Moves past `terminator`, or to the end of the text; returns the offset before it.
  size_t SkipPast(std::string_view terminator, bool count_lines);
  void AdvanceCountingLines();
  bool CountsLinesInStrings() const { return CountLinesInStrings || Stream(); }
  bool LookingAt(std::string_view text) { return CopyText(current_.offset, text.size()) == text; }

  // The lexeme that ends at the position; for a string, with or without what encloses its body.
  TLexem Scanned(int code) {
    return {code, CopyText(lexem_start_, current_.offset - lexem_start_)};
  }
  TLexem ScannedString(size_t body_start, size_t body_end);

  TParserSource source_;
  TPosition current_;
  TPosition scan_start_;
  size_t previous_scan_start_ = 0;
  size_t lexem_start_ = 0;
  bool keywords_off_ = false;
};

}  // namespace tazmir
