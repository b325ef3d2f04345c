#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/sql/sql_clauses.h"

namespace tazmir {

// Where one clause of the main SELECT lies, as 0-based offsets. For a clause that the statement
// lacks, all three are the place where it would go.
struct TClauseSpan {
  bool present = false;
  bool has_body = false;  // More than blanks and comments.
  size_t start = 0;       // Just past the lexeme before the keyword.
  size_t body_start = 0;  // Past the keyword and one blank.
  size_t end = 0;         // Just past the last lexeme.
};

// The lexemes of a statement's main SELECT, and the search for clauses among them.
class TClauseLocator {
 public:
  enum class TRowLimit { kInsideClause, kEndsClause };
  // At the next clause or row limit, or already at a keyword that is no part of an expression.
  enum class TSortListEnd { kAtClause, kAtKeyword };

  // `sql` must outlive the locator.
  TClauseLocator(std::string_view sql, const TClauseOptions& options);

  // Nothing when there is no main SELECT.
  [[nodiscard]] std::optional<TClauseSpan> Find(int clause_code, TRowLimit row_limit) const;
  [[nodiscard]] std::optional<TClauseSpan> FindOrderBy(TSortListEnd list_end) const;

  [[nodiscard]] bool CommentEndsAt(size_t offset) const;
  [[nodiscard]] bool LineCommentEndsAt(size_t offset) const;

 private:
  // A lexeme that is neither blank nor comment.
  struct TToken {
    int code;
    size_t start;
    size_t end;
    bool top_level;  // Outside parentheses, and neither a macro's name nor a parameter's.
  };

  struct TComment {
    size_t end;
    bool to_line_end;
  };

  int CodeAt(size_t index) const;
  std::string_view TextAt(size_t index) const;
  bool StartsRowLimit(size_t index) const;
  size_t EndOfSelectList() const;
  size_t NextClause(size_t first) const;
  size_t EndOfSortList(size_t first) const;
  size_t EndBefore(size_t index) const;
  TClauseSpan Span(size_t keyword, size_t last_keyword, size_t stop) const;

  std::string_view sql_;
  bool omit_comment_;
  std::unique_ptr<TSQLParser> parser_;
  std::vector<TToken> tokens_;  // From SELECT to lxEnd or the final ";"; empty without a SELECT.
  std::vector<TComment> comments_;
};

}  // namespace tazmir
