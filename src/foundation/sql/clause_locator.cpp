#include "foundation/sql/clause_locator.h"

#include "runtime/text.h"

namespace tazmir {

TClauseLocator::TClauseLocator(std::string_view sql, const TClauseOptions& options)
    : sql_(sql), omit_comment_(options.OmitComment), parser_(options.ParserClass(sql)) {
  parser_->OmitComment = false;
  int code = parser_->ToLexemOneOf({lxWITH, lxSELECT});
  if (code == lxWITH) code = parser_->ToLexem(lxSELECT, /*skip_blocks=*/true);
  if (code == lxEnd) return;
  tokens_.push_back({code, parser_->LexemPos(), parser_->CurrPos(), true});

  int depth = 0;
  bool after_marker = false;
  while (code != lxEnd) {
    const TLexem lexem = parser_->GetNext();
    code = lexem.Code;
    if (code == lxComment) {
      comments_.push_back({parser_->CurrPos(), !lexem.Text.starts_with(parser_->CommentBegin)});
      continue;
    }
    // In ":limit" and "t.order" the word is a name.
    const TToken& previous = tokens_.back();
    const bool is_name = previous.end == parser_->LexemPos() &&
                         (previous.code == lxColon || previous.code == lxAt ||
                          (previous.code == lxPoint && CodeAt(tokens_.size() - 2) != lxNumber));
    tokens_.push_back(
        {code, parser_->LexemPos(), parser_->CurrPos(), depth == 0 && !after_marker && !is_name});
    depth = std::max(depth + (code == lxLeftBracket) - (code == lxRightBracket), 0);
    after_marker = code != lxString && lexem.Text == options.MacroMarker;
  }
  while (CodeAt(tokens_.size() - 2) == lxSemicolon) tokens_.pop_back();
}

std::optional<TClauseSpan> TClauseLocator::Find(int clause_code, TRowLimit row_limit) const {
  if (tokens_.empty()) return std::nullopt;
  const size_t from = EndOfSelectList();
  std::optional<size_t> keyword;
  size_t stop = 1;
  for (; stop + 1 < tokens_.size(); ++stop) {
    if (!tokens_[stop].top_level) continue;
    const int code = tokens_[stop].code;
    if (code == clause_code) {
      keyword = stop;
    } else if (stop < from) {
      continue;  // As in "WITHIN GROUP (...)" and "[order]".
    } else if (row_limit == TRowLimit::kEndsClause && StartsRowLimit(stop)) {
      break;
    } else if (parser_->IsClauseLexem(code) && parser_->CompareClauses(code, clause_code) != -1) {
      break;
    }
  }
  return Span(keyword.value_or(stop), keyword.value_or(stop), stop);
}

std::optional<TClauseSpan> TClauseLocator::FindOrderBy(TSortListEnd list_end) const {
  if (tokens_.empty()) return std::nullopt;
  size_t index = 1;
  for (; index + 1 < tokens_.size(); ++index) {
    if (!tokens_[index].top_level) continue;
    if (CodeAt(index) == lxORDER && CodeAt(index + 1) == lxBY) {
      const size_t first = index + 2;
      return Span(index, index + 1,
                  list_end == TSortListEnd::kAtClause ? NextClause(first) : EndOfSortList(first));
    }
    if (StartsRowLimit(index)) break;
  }
  return Span(index, index, index);
}

bool TClauseLocator::CommentEndsAt(size_t offset) const {
  return std::ranges::binary_search(comments_, offset, {}, &TComment::end);
}

bool TClauseLocator::LineCommentEndsAt(size_t offset) const {
  const auto comment = std::ranges::lower_bound(comments_, offset, {}, &TComment::end);
  return comment != comments_.end() && comment->end == offset && comment->to_line_end;
}

int TClauseLocator::CodeAt(size_t index) const {
  return index < tokens_.size() ? tokens_[index].code : lxEnd;
}

// The words are not reserved, so only what follows tells a row limit from a column's name.
bool TClauseLocator::StartsRowLimit(size_t index) const {
  const int next = CodeAt(index + 1);
  switch (CodeAt(index)) {
    case lxLIMIT:
    case lxOFFSET:
      return next == lxNumber || next == lxColon || next == lxQuestion || next == lxAt;
    case lxFETCH:
      return next == lxFIRST || SameText(TextAt(index + 1), "NEXT");
    case lxFOR:
      return next == lxUPDATE;
    default:
      return false;
  }
}

std::string_view TClauseLocator::TextAt(size_t index) const {
  return sql_.substr(tokens_[index].start, tokens_[index].end - tokens_[index].start);
}

// The index of FROM; 0 when this SELECT has none.
size_t TClauseLocator::EndOfSelectList() const {
  for (size_t index = 1; index < tokens_.size(); ++index) {
    if (!tokens_[index].top_level) continue;
    if (CodeAt(index) == lxFROM) return index;
    if (CodeAt(index) == lxSELECT) break;
  }
  return 0;
}

size_t TClauseLocator::NextClause(size_t first) const {
  size_t index = first;
  for (; index + 1 < tokens_.size(); ++index) {
    const int code = CodeAt(index);
    const bool starts = parser_->IsClauseLexem(code) || code == lxOFFSET || StartsRowLimit(index);
    if (starts && tokens_[index].top_level) break;
  }
  return index;
}

// The list ends at the first keyword that cannot be part of a sort expression.
size_t TClauseLocator::EndOfSortList(size_t first) const {
  int open_cases = 0;
  size_t index = first;
  for (; index + 1 < tokens_.size(); ++index) {
    const int code = tokens_[index].code;
    if (!tokens_[index].top_level || code < lxALL) continue;
    if (code == lxCASE || open_cases > 0) {
      open_cases += (code == lxCASE) - (code == lxEND);
      continue;
    }
    constexpr int kInExpression[] = {lxASC, lxDESC, lxFIRST, lxAND, lxOR, lxNOT, lxIS};
    const bool is_call = (code == lxLEFT || code == lxRIGHT) && CodeAt(index + 1) == lxLeftBracket;
    if (!is_call && std::ranges::find(kInExpression, code) == std::end(kInExpression)) break;
  }
  return index;
}

size_t TClauseLocator::EndBefore(size_t index) const {
  const size_t end = tokens_[index - 1].end;
  if (omit_comment_) return end;
  const auto after = std::ranges::upper_bound(comments_, tokens_[index].start, {}, &TComment::end);
  return after == comments_.begin() ? end : std::max(end, std::prev(after)->end);
}

TClauseSpan TClauseLocator::Span(size_t keyword, size_t last_keyword, size_t stop) const {
  const size_t end = EndBefore(stop);
  if (keyword == stop) return {false, false, end, end, end};
  size_t body_start = tokens_[last_keyword].end;
  if (body_start < end && static_cast<unsigned char>(sql_[body_start]) <= ' ') ++body_start;
  return {true, last_keyword + 1 < stop, EndBefore(keyword), body_start, end};
}

}  // namespace tazmir
