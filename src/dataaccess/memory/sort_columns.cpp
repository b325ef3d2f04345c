/*
 * Parses a sort text into columns, one lexem at a time. For each column ParseSortColumns reads a
 * name, looks up its field, lets `init_column` set defaults and then has ReadModifiers apply the
 * words that follow. An unknown word, a second direction or a second sort type raises an
 * exception. The columns point at the descriptions in `fields`, which must outlive them.
 */
#include "dataaccess/memory/sort_columns.h"

#include <optional>
#include <string>
#include <utility>

#include "dataaccess/expression/bool_parser.h"
#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

[[noreturn]] void RaiseBadFormat() { throw Exception("Invalid IndexFieldNames format!"); }

bool IsSeparator(const TLexem& lexem) {
  return lexem.Code == lxSymbol && (lexem.Text == ";" || lexem.Text == ",");
}

std::string ReadName(TBoolParser& parser, const TLexem& first) {
  if (first.Code == bxLeftSquareBracket) return parser.ReadBracketedName();
  if (first.Code != lxIdentifier && first.Code != lxNumber && first.Code != lxString) {
    RaiseBadFormat();
  }
  return std::string(first.Text);
}

// The quotes may be part of the field's name.
const TFieldDesc& FieldNamed(const TFieldDescs& fields, std::string_view name) {
  const TFieldDesc* field = fields.FindField(name);
  const bool quoted =
      name.size() > 2 && name.front() == name.back() && (name[0] == '\'' || name[0] == '"');
  // The name as written is tried first. For 'Id' in quotes, that is the text with its quotes, and
  // then Id alone; an empty pair of quotes is too short for the second try.
  if (!field && quoted) field = fields.FindField(name.substr(1, name.size() - 2));
  if (!field) throw Exception(Format("Field %s not found", name));
  return *field;
}

std::optional<TSortType> SortTypeNamed(std::string_view word) {
  if (SameText(word, "CS")) return TSortType::stCaseSensitive;
  if (SameText(word, "CIS")) return TSortType::stCaseInsensitive;
  if (SameText(word, "BIN")) return TSortType::stBinary;
  return std::nullopt;
}

void ReadModifiers(TBoolParser& parser, TSortColumn& column) {
  bool has_direction = false;
  bool has_sort_type = false;
  // Reading the separator also consumes it: in "A DESC; B" this loop ends at the semicolon, and
  // the caller goes on with B.
  for (TLexem word; (word = parser.GetNext()).Code != lxEnd && !IsSeparator(word);) {
    if (word.Code != lxIdentifier) RaiseBadFormat();
    if (SameText(word.Text, "ASC") || SameText(word.Text, "DESC")) {
      // The exchange returns the earlier value, so the second direction in "A ASC DESC" raises.
      if (std::exchange(has_direction, true)) RaiseBadFormat();
      column.DescOrder = SameText(word.Text, "DESC");
    } else {
      const auto sort_type = SortTypeNamed(word.Text);
      if (!sort_type || std::exchange(has_sort_type, true)) RaiseBadFormat();
      column.SortType = *sort_type;
    }
  }
}

}  // namespace

void ParseSortColumns(std::string_view text, const TFieldDescs& fields,
                      const std::function<void(TSortColumn&)>& init_column,
                      std::vector<TSortColumn>& columns) {
  TBoolParser parser(text);
  parser.KeepQuotes = true;
  for (TLexem lexem; (lexem = parser.GetNextNoKeyword()).Code != lxEnd;) {
    // Skips empty entries, such as the one in "A;;B".
    if (IsSeparator(lexem)) continue;
    columns.push_back({.FieldDesc = &FieldNamed(fields, ReadName(parser, lexem))});
    init_column(columns.back());
    ReadModifiers(parser, columns.back());
  }
}

}  // namespace tazmir
