#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/sql/sql_parser.h"

namespace tazmir {

// A place in a statement, on a lexeme that is neither blank nor comment. A quoted name with doubled
// quotes inside, which the lexer splits, is one identifier here.
class TSQLCursor {
 public:
  // Stands on the main SELECT, the first outside parentheses, or else at the end.
  TSQLCursor(std::string_view sql, TSQLParserClass parser_class, bool keep_quotes);

  [[nodiscard]] int Code() const { return code_; }
  [[nodiscard]] const std::string& Text() const { return text_; }
  [[nodiscard]] bool AtEnd() const { return code_ == lxEnd; }
  [[nodiscard]] bool IsKeyword() const { return code_ >= lxALL; }
  [[nodiscard]] bool IsWord() const { return code_ == lxIdentifier || IsKeyword(); }
  [[nodiscard]] const TSQLParser& Parser() const { return *parser_; }

  void Next();

  // Returns the text and moves on.
  std::string Take();

  // Moves on if the lexeme has that code, and tells whether it did.
  bool Skip(int code);

  // Moves onto the next keyword `code` outside parentheses and says so, or else to the end.
  bool SkipTo(int code);

  // From inside parentheses to just after their ")".
  void SkipPastClose();

 private:
  std::unique_ptr<TSQLParser> parser_;
  int code_;
  std::string text_;
};

}  // namespace tazmir
