/*
 * Reads and edits clauses by finding their offsets with TClauseLocator and splicing the original
 * text, so whatever lies outside the splice keeps its exact spelling. Edits take two routes.
 * FindWherePosition prepares the pieces that AddWhere and ReplaceWhereCondition insert, while
 * WithClause replaces, adds or removes a clause for SetWhereClause and SetOrderBy. When the
 * locator gives no span, the statement comes back unchanged.
 */
#include "foundation/sql/sql_clauses.h"

#include "foundation/sql/clause_locator.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using TRowLimit = TClauseLocator::TRowLimit;
using TSortListEnd = TClauseLocator::TSortListEnd;

std::string_view Body(std::string_view sql, const std::optional<TClauseSpan>& span) {
  return span ? sql.substr(span->body_start, span->end - span->body_start) : "";
}

std::string Spliced(std::string_view sql, size_t start, size_t end, std::string_view text) {
  return std::string(sql).replace(start, end - start, text);
}

// What parts new text from a keyword that touched the old text, as in "(a)ORDER".
std::string_view GapAt(std::string_view sql, size_t offset) {
  return offset < sql.size() && IsAsciiLetter(sql[offset]) ? " " : "";
}

// Replaces, adds or removes a whole clause.
std::string WithClause(std::string_view sql, const TClauseLocator& locator,
                       const std::optional<TClauseSpan>& span, std::string_view keyword,
                       std::string_view body) {
  if (!span || (body.empty() && !span->present)) return std::string(sql);

  // If a line comment ends where the clause starts, text that moves up after a removal would
  // become part of that comment, so a line break takes the clause's place.
  const bool after_comment = locator.LineCommentEndsAt(span->start);
  const std::string_view gap = GapAt(sql, span->end);
  if (body.empty()) {
    return Spliced(sql, span->start, span->end,
                   after_comment && span->end < sql.size() ? "\n" : gap);
  }
  if (span->present) {
    // In "WHERE(a=1)" the keyword touches the body, and a new body b=2 would otherwise give
    // "WHEREb=2".
    const bool has_blank = static_cast<unsigned char>(sql[span->body_start - 1]) <= ' ';
    return Spliced(sql, span->body_start, span->end,
                   Format("%s%s%s", has_blank ? "" : " ", body, gap));
  }
  // The added clause starts on its own line after a line comment, or if a "\r" occurs up to and
  // including the character at `end`.
  const bool new_line = after_comment || sql.substr(0, span->end + 1).find('\r') != sql.npos;
  return Spliced(sql, span->end, span->end,
                 Format("%s %s %s%s", new_line ? "\n " : "", keyword, body, gap));
}

}  // namespace

std::string GetClauseText(std::string_view sql, int clause_code, const TClauseOptions& options) {
  return std::string(
      Body(sql, TClauseLocator(sql, options).Find(clause_code, TRowLimit::kInsideClause)));
}

std::string GetFromText(std::string_view sql, const TClauseOptions& options) {
  return GetClauseText(sql, lxFROM, options);
}

std::string GetWhereText(std::string_view sql, const TClauseOptions& options) {
  return GetClauseText(sql, lxWHERE, options);
}

std::string GetOrderByText(std::string_view sql, TSQLParserClass parser_class) {
  const TClauseLocator locator(sql, {.ParserClass = parser_class, .OmitComment = true});
  return std::string(Trim(Body(sql, locator.FindOrderBy(TSortListEnd::kAtClause))));
}

std::optional<TWherePosition> FindWherePosition(std::string_view sql, std::string_view condition,
                                                const TClauseOptions& options) {
  const TClauseLocator locator(sql, options);
  // The row limit ends the span here, unlike in GetClauseText, so a new condition goes in front of
  // it.
  const auto span = locator.Find(lxWHERE, TRowLimit::kEndsClause);
  if (!span) return std::nullopt;

  // The line break keeps the ")" or the condition from joining a comment that ends the clause.
  const std::string_view line_break = locator.CommentEndsAt(span->end) ? "\n" : "";
  if (!span->present) return {{span->end, span->end, Format("\nWHERE %s ", condition)}};
  // The parentheses keep the old condition together: adding c to "a OR b" without them would mean
  // a OR (b AND c).
  if (span->has_body) {
    return {{span->body_start, span->end, Format("%s) AND %s ", line_break, condition)}};
  }
  return {{span->end, span->end, Format("%s %s%s", line_break, condition, GapAt(sql, span->end))}};
}

std::string AddWhere(std::string_view sql, std::string_view condition,
                     const TClauseOptions& options) {
  std::string result(sql);
  if (Trim(condition).empty()) return result;
  if (const auto where = FindWherePosition(sql, condition, options)) {
    // The later offset comes first, because inserting "(" at Start would shift End by one.
    result.insert(where->End, where->Condition);
    if (where->Start < where->End) result.insert(where->Start, "(");
  }
  return result;
}

std::string ReplaceWhereCondition(std::string_view sql, std::string_view condition,
                                  const TClauseOptions& options) {
  if (Trim(condition).empty()) return std::string(sql);
  const auto where = FindWherePosition(sql, condition, options);
  if (!where) return std::string(sql);
  // Equal offsets mean there is no old condition to replace, so the prepared text goes in whole,
  // with its WHERE if the clause is absent.
  if (where->Start == where->End) return Spliced(sql, where->End, where->End, where->Condition);
  // The bare condition is used here, because where->Condition begins by closing a parenthesis that
  // is not opened.
  return Spliced(sql, where->Start, where->End, Format(" %s%s", condition, GapAt(sql, where->End)));
}

std::string SetWhereClause(std::string_view sql, std::string_view condition,
                           const TClauseOptions& options) {
  const TClauseLocator locator(sql, options);
  return WithClause(sql, locator, locator.Find(lxWHERE, TRowLimit::kEndsClause), "WHERE",
                    condition);
}

std::string SetOrderBy(std::string_view sql, std::string_view fields,
                       TSQLParserClass parser_class) {
  const TClauseLocator locator(sql, {.ParserClass = parser_class, .OmitComment = true});
  // A list given as "a;b" goes in as "a,b", since a ";" would end the statement.
  return WithClause(sql, locator, locator.FindOrderBy(TSortListEnd::kAtKeyword), "ORDER BY",
                    ReplaceAll(fields, ";", ","));
}

}  // namespace tazmir
