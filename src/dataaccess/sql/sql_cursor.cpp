/*
 * Steps through a statement one lexeme at a time, for code that reads the clauses of its main
 * SELECT. The constructor and SkipTo set only code_, so Text fits the current lexeme only after a
 * Next.
 */
#include "dataaccess/sql/sql_cursor.h"

#include <utility>

#include "runtime/exception.h"

namespace tazmir {

TSQLCursor::TSQLCursor(std::string_view sql, TSQLParserClass parser_class, bool keep_quotes) {
  TAZMIR_CHECK(parser_class);
  parser_ = parser_class(sql);
  parser_->OmitComment = true;
  parser_->KeepQuotes = keep_quotes;
  code_ = parser_->ToLexemOneOf({lxWITH, lxSELECT});
  if (code_ == lxWITH) code_ = parser_->ToLexem(lxSELECT, /*skip_blocks=*/true);
}

void TSQLCursor::Next() {
  const TLexem lexem = parser_->GetNext();
  code_ = lexem.Code;
  text_ = lexem.Text;
  // A plain identifier would have taken a repeat of its last character, so this one is a quote.
  while (code_ == lxIdentifier && parser_->GetChar(parser_->CurrPos()) == text_.back() &&
         text_.back() != '\0') {
    // The lexer splits "a""b" into "a" and "b", which are joined again here.
    text_ += parser_->GetNext().Text;
  }
}

std::string TSQLCursor::Take() {
  std::string text = std::exchange(text_, {});
  Next();
  return text;
}

bool TSQLCursor::Skip(int code) {
  if (code_ != code) return false;
  Next();
  return true;
}

bool TSQLCursor::SkipTo(int code) {
  code_ = parser_->ToLexem(code, /*skip_blocks=*/true);
  return code_ == code;
}

void TSQLCursor::SkipPastClose() {
  // Depth starts at 1 for the "(" already passed, and the last step moves off its ")". The end of
  // the text stops the loop if that is missing.
  for (int depth = 1; depth > 0 && !AtEnd(); Next()) {
    depth += (code_ == lxLeftBracket) - (code_ == lxRightBracket);
  }
}

}  // namespace tazmir
