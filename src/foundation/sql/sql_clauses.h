// Reads and rewrites the clauses of a statement's main SELECT: the first outside parentheses.
//
// A statement without one has no clauses and is never changed. A final ";" and what follows it stay
// last, and new text never lands in a comment or behind a row limit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/sql/sql_parser.h"

namespace tazmir {

struct TClauseOptions {
  TSQLParserClass ParserClass = MakeSQLParser<>;

  // Whether a comment at the end of a clause is left outside it.
  bool OmitComment = false;

  // A keyword that directly follows this lexeme names a macro and starts no clause.
  std::string_view MacroMarker;
};

// The text after the keyword, up to the next clause keyword. A row limit stays in it.
[[nodiscard]] std::string GetClauseText(std::string_view sql, int clause_code,
                                        const TClauseOptions& options = {});
[[nodiscard]] std::string GetFromText(std::string_view sql, const TClauseOptions& options = {});
[[nodiscard]] std::string GetWhereText(std::string_view sql, const TClauseOptions& options = {});

[[nodiscard]] std::string GetOrderByText(std::string_view sql,
                                         TSQLParserClass parser_class = MakeSQLParser<>);

// Where the WHERE condition lies, as 0-based offsets. Without one, both are the place for it.
struct TWherePosition {
  size_t Start;
  size_t End;

  // The new condition with the words that join it, to be inserted at End. When Start is less than
  // End it closes a "(" that must be inserted at Start.
  std::string Condition;
};

[[nodiscard]] std::optional<TWherePosition> FindWherePosition(std::string_view sql,
                                                              std::string_view condition,
                                                              const TClauseOptions& options = {});

// Turns the condition c into "(c) AND condition", or adds the clause. A blank one changes nothing.
[[nodiscard]] std::string AddWhere(std::string_view sql, std::string_view condition,
                                   const TClauseOptions& options = {});

// Replaces the condition, or adds the clause. A blank one changes nothing.
[[nodiscard]] std::string ReplaceWhereCondition(std::string_view sql, std::string_view condition,
                                                const TClauseOptions& options = {});

// These replace or add the clause, and remove it for an empty text. Fields may be separated by ";".
[[nodiscard]] std::string SetWhereClause(std::string_view sql, std::string_view condition,
                                         const TClauseOptions& options = {});
[[nodiscard]] std::string SetOrderBy(std::string_view sql, std::string_view fields,
                                     TSQLParserClass parser_class = MakeSQLParser<>);

}  // namespace tazmir
