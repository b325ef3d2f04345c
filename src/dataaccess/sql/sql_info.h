#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/sql/tables_info.h"
#include "foundation/sql/sql_parser.h"

namespace tazmir {

// The lexeme before the name of a macro in SQL text.
inline constexpr std::string_view kMacroChar = "&";

// The letter case to which a server folds names without quotes.
enum class TIdentCase { icUpper, icLower, icMixed, icMixedCaseSensitive };

// The parts of a dotted name, each with its quotes.
struct TSQLObjectInfo {
  std::string Name;
  std::string Schema;
  std::string Catalog;
};

struct TQuoteChars {
  char Left = '"';
  char Right = '"';
};

// What sets one provider's SQL apart.
struct TSQLDialect {
  TSQLParserClass ParserClass = nullptr;
  TQuoteChars Quotes;
  TIdentCase IdentCase = TIdentCase::icMixed;
  char ParamQuoteChar = ':';
  bool AllowQuotedParamNames = true;
  bool ReturningSupported = false;
  bool TableAliasAsAllowed = true;
  std::span<const int> CursorKeywords;  // Those that make a statement a cursor statement.
};

// Quotes, normalises and finds names by the rules of a dialect. Immutable, so safe across threads.
class TSQLInfo {
 public:
  constexpr explicit TSQLInfo(const TSQLDialect& dialect = {}) : dialect_(dialect) {}

  [[nodiscard]] TSQLParserClass ParserClass() const { return dialect_.ParserClass; }
  [[nodiscard]] char LeftQuote() const { return dialect_.Quotes.Left; }
  [[nodiscard]] char RightQuote() const { return dialect_.Quotes.Right; }
  [[nodiscard]] TIdentCase IdentCase() const { return dialect_.IdentCase; }
  [[nodiscard]] char ParamQuoteChar() const { return dialect_.ParamQuoteChar; }
  [[nodiscard]] bool AllowQuotedParamNames() const { return dialect_.AllowQuotedParamNames; }
  [[nodiscard]] bool ReturningSupported() const { return dialect_.ReturningSupported; }
  [[nodiscard]] bool TableAliasAsAllowed() const { return dialect_.TableAliasAsAllowed; }
  [[nodiscard]] bool IsCursorKeyword(int code) const;

  // Whether the text is exactly one quoted name, with every right quote inside it doubled.
  [[nodiscard]] bool IsQuoted(std::string_view name) const;

  // Whether the name would be read as something else without quotes. A quoted one would.
  [[nodiscard]] bool QuotesNeeded(std::string_view name) const;

  // The result is always one name, or a dotted chain of quoted names that was given as such.
  [[nodiscard]] std::string Quote(std::string_view name) const {
    return Quote(name, dialect_.Quotes);
  }
  [[nodiscard]] std::string Quote(std::string_view name, TQuoteChars quotes) const;
  [[nodiscard]] std::string UnQuote(std::string_view name) const;

  // Treats each part of a dotted name by itself:
  //
  //   quote_names  unquoted
  //   false        false     folded unless quoted; quoted if it was or needs to be
  //   false        true      folded unless quoted; without quotes
  //   true         false     quoted
  //   true         true      quoted only if it needs to be
  [[nodiscard]] std::string NormalizeName(std::string_view name, bool quote_names = false,
                                          bool unquoted = false) const {
    return NormalizeName(name, dialect_.Quotes, quote_names, unquoted);
  }
  [[nodiscard]] std::string NormalizeName(std::string_view name, TQuoteChars quotes,
                                          bool quote_names, bool unquoted) const;

  // Takes the last three parts.
  [[nodiscard]] TSQLObjectInfo SplitObjectName(std::string_view name) const;

  [[nodiscard]] std::string JoinNames(std::span<const std::string> names, bool normalize,
                                      std::string_view separator) const;

  // The pieces between "," and ";" that are not blank; normalising them removes their quotes.
  [[nodiscard]] std::vector<std::string> SplitNames(std::string_view text, bool normalize) const;

  // These read the main SELECT as far as they understand it, and need a ParserClass. The first adds
  // to what `tables` holds, and passes over derived tables and table functions.
  void ParseTablesInfo(std::string_view sql, TCRTablesInfo& tables) const;
  [[nodiscard]] TCRColumnsInfo ParseColumnsInfo(std::string_view sql) const;

 private:
  std::string NormalizePart(std::string_view part, TQuoteChars quotes, bool quote_names,
                            bool unquoted) const;

  TSQLDialect dialect_;
};

// For whoever has no command to ask. It has no ParserClass.
inline constexpr TSQLInfo DefaultSQLInfo;

// Removes the first item of a list separated by ";" and returns it trimmed.
std::string_view NextListItem(std::string_view& list);

}  // namespace tazmir
