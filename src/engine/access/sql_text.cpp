/*
 * Rewrites SQL text for the engine. ParseEngineSQL finds the statement's type and turns each "?"
 * that it scans into a named marker; RemoveConditions puts a condition that is never true in place
 * of those after WHERE, so that the statement keeps its columns but selects no rows. Both read
 * lexemes through TMarkerScanner, copy the unchanged text by offsets, and compare parameter names
 * through TNameSet.
 */
#include "engine/access/sql_text.h"

#include <algorithm>
#include <unordered_set>

#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using enum TParsedSQLType;

// Parameter names, which count without regard to letter case.
class TNameSet {
 public:
  // Whether the name is new.
  bool Add(std::string_view name) { return names_.insert(UpperCase(name)).second; }

 private:
  std::unordered_set<std::string> names_;
};

// Reads a statement's lexemes, and each named marker as one.
class TMarkerScanner {
 public:
  static constexpr int kNamedMarker = -1;

  TMarkerScanner(std::string_view sql, const TSQLInfo& info)
      : info_(info), parser_(info.ParserClass()(sql)) {
    // With blanks kept, the colon in ": x" is followed by a blank and starts no marker. With
    // comments left out, a "?" inside one is not taken for a parameter.
    parser_->OmitBlank = false;
    parser_->OmitComment = true;
  }

  int Next() {
    const int code = parser_->GetNext().Code;
    if (code != lxColon) return code;

    // What is no name is taken along all the same, so that neither "::" nor ":?" starts a marker.
    const TLexem next = parser_->GetNextNoKeyword();
    if (next.Code == lxQuestion) return lxSymbol;
    // In "a::int" the second colon is used up here, so "int" is then read as an ordinary word and
    // not as the marker ":int".
    if (next.Code != lxIdentifier && next.Code != lxNumber) return next.Code;
    name_ = info_.UnQuote(next.Text);
    return kNamedMarker;
  }

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] const TSQLParser& Parser() const { return *parser_; }

 private:
  const TSQLInfo& info_;
  std::unique_ptr<TSQLParser> parser_;
  std::string name_;
};

int DepthChange(int code) { return (code == lxLeftBracket) - (code == lxRightBracket); }

TParsedSQLType TypeOfWord(int code) {
  switch (code) {
    case lxSELECT:
      return qtSelect;
    case lxINSERT:
      return qtInsert;
    case lxUPDATE:
      return qtUpdate;
    case lxDELETE:
      return qtDelete;
    default:
      return qtUnknown;
  }
}

// Finds a statement's type from its lexemes, which must be passed in order. The first word
// decides, after blanks and opening parentheses; after WITH, it is the first of the four verbs
// outside parentheses. RETURNING then refines an insert or update.
class TClassifier {
 public:
  void See(int code) {
    switch (stage_) {
      case kBeforeFirstWord:
        if (code == lxBlank || code == lxLeftBracket) break;
        type_ = TypeOfWord(code);
        stage_ = code == lxWITH ? kAfterWith : kDecided;
        break;
      case kAfterWith:
        // In "WITH t AS (SELECT 1) UPDATE ..." the SELECT comes at depth 1 and is passed over; the
        // UPDATE at depth 0 decides.
        depth_ += DepthChange(code);
        if (depth_ == 0) type_ = TypeOfWord(code);
        if (type_ != qtUnknown) stage_ = kDecided;
        break;
      case kDecided:
        if (code == lxRETURNING && type_ == qtInsert) type_ = qtInsertReturning;
        if (code == lxRETURNING && type_ == qtUpdate) type_ = qtUpdateReturning;
        break;
    }
  }

  [[nodiscard]] TParsedSQLType Type() const { return type_; }

 private:
  enum { kBeforeFirstWord, kAfterWith, kDecided } stage_ = kBeforeFirstWord;
  int depth_ = 0;
  TParsedSQLType type_ = qtUnknown;
};

struct TQuestionMark {
  size_t position;
  size_t param;  // Its index in ParamNames.
  size_t place;  // Among the parameters that a scan finds, named ones included.
};

bool ContinuesName(std::string_view rest) {
  if (rest.empty()) return false;
  // The bytes of a non-ASCII UTF-8 character are 0x80 or more, which a signed char could not show.
  const auto c = static_cast<unsigned char>(rest.front());
  return IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '#' || c == '$' || c >= 0x80;
}

}  // namespace

TEngineSQL ParseEngineSQL(std::string_view sql, const TSQLInfo& info, bool scan_params) {
  TEngineSQL result;
  TNameSet used;
  TClassifier classifier;
  std::vector<TQuestionMark> marks;

  // Named markers keep their names from the "?"s whatever is scanned, after RETURNING too.
  bool past_returning = false;
  size_t found = 0;
  TMarkerScanner scanner(sql, info);
  for (int code; (code = scanner.Next()) != lxEnd;) {
    if (past_returning) {
      if (code == TMarkerScanner::kNamedMarker) used.Add(scanner.Name());
      continue;
    }
    // Must see RETURNING before past_returning cuts off the later lexemes, or the type would miss
    // it.
    classifier.See(code);
    if (code == lxRETURNING && !scan_params) past_returning = true;
    if (code == lxQuestion) {
      // The empty name keeps the parameter's place in ParamNames until the loop below fills it in.
      marks.push_back({scanner.Parser().LexemPos(), result.ParamNames.size(), found++});
      result.ParamNames.emplace_back();
    } else if (code == TMarkerScanner::kNamedMarker && used.Add(scanner.Name())) {
      ++found;
      if (scan_params) result.ParamNames.push_back(scanner.Name());
    }
  }
  result.Type = classifier.Type();

  // Only now is every name known that a "?" must not take.
  size_t copied = 0;
  size_t number = 0;
  for (const TQuestionMark& mark : marks) {
    std::string& name = result.ParamNames[mark.param];
    // Numbers follow the place among all parameters, counted from 1. In "a = :x and b = ?" the "?"
    // has place 1 and becomes p2. In "a = :p2 and b = ? and c = ?" p2 is taken, so the marks
    // become p3 and p4.
    number = std::max(number, mark.place);
    do {
      name = Format("p%d", ++number);
    } while (!used.Add(name));

    result.Text.append(sql, copied, mark.position - copied).append(kParameterMarker + name);
    copied = mark.position + 1;
    // Without the blank, "?and" would run the new name into the next word.
    if (ContinuesName(sql.substr(copied))) result.Text += ' ';
  }
  result.Text += sql.substr(copied);
  return result;
}

TSchemaOnlySQL RemoveConditions(std::string_view sql, const TSQLInfo& info) {
  TSchemaOnlySQL result;
  std::vector<std::string> removed;
  TNameSet accounted_for;
  size_t copied = 0;
  bool in_condition = false;
  int depth = 0;  // Of the parentheses opened in it.

  TMarkerScanner scanner(sql, info);
  const TSQLParser& parser = scanner.Parser();
  // Starting from lxBlank lets the body run for lxEnd too, which closes a condition that reaches
  // the end of the text.
  for (int code = lxBlank; code != lxEnd;) {
    code = scanner.Next();
    if (code == TMarkerScanner::kNamedMarker && in_condition) {
      removed.push_back(scanner.Name());
    } else if (code == TMarkerScanner::kNamedMarker) {
      accounted_for.Add(scanner.Name());
    } else if (in_condition) {
      depth += DepthChange(code);
      const bool next_clause = depth == 0 && code != lxWHERE && parser.IsClauseLexem(code);
      // In "(SELECT a FROM t WHERE b = 1) x" the ")" takes depth to -1 and ends the condition.
      // Copying resumes at the ending lexeme itself, so the ")" or a following ORDER BY stays in
      // the text.
      if (next_clause || depth < 0 || code == lxEnd) {
        copied = parser.LexemPos();
        in_condition = false;
      }
    } else if (code == lxWHERE) {
      result.Text.append(sql, copied, parser.CurrPos() - copied).append(" 1=0 ");
      in_condition = true;
      depth = 0;
    }
  }
  result.Text += sql.substr(copied);

  for (std::string& name : removed) {
    // Runs after the whole scan, since a removed name may still occur in a later clause and then
    // remains a parameter. Adding to the set also lists a name only once, so :x and :X in
    // conditions give one entry.
    if (accounted_for.Add(name)) result.RemovedNames.push_back(std::move(name));
  }
  return result;
}

}  // namespace tazmir
