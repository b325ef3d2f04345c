#include "dataaccess/expression/bool_parser.h"

namespace tazmir {
namespace {

constexpr auto kSymbols = SortedLexems({
    {"=", bxEqual},
    {">", bxMore},
    {"<", bxLess},
    {">=", bxMoreEqual},
    {"<=", bxLessEqual},
    {"<>", bxNoEqual},
    {"(", bxLeftBracket},
    {")", bxRightBracket},
    {"-", bxMinus},
    {"+", bxPlus},
    {"*", bxMul},
    {"/", bxDiv},
    {"[", bxLeftSquareBracket},
    {"]", bxRightSquareBracket},
});

constexpr auto kKeywords = SortedLexems({
    {"AND", bxAND},
    {"FALSE", bxFALSE},
    {"IS", bxIS},
    {"LIKE", bxLIKE},
    {"NOT", bxNOT},
    {"NULL", bxNULL},
    {"OR", bxOR},
    {"TRUE", bxTRUE},
    {"IN", bxIN},
    {"LOWER", bxLOWER},
    {"UPPER", bxUPPER},
    {"BETWEEN", bxBETWEEN},
    {"YEAR", bxYEAR},
    {"MONTH", bxMONTH},
    {"DAY", bxDAY},
    {"HOUR", bxHOUR},
    {"MINUTE", bxMINUTE},
    {"SECOND", bxSECOND},
    {"GETDATE", bxGETDATE},
    {"DATE", bxDATE},
    {"TIME", bxTIME},
    {"TRIM", bxTRIM},
    {"TRIMLEFT", bxTRIMLEFT},
    {"TRIMRIGHT", bxTRIMRIGHT},
    {"SUBSTRING", bxSUBSTRING},
    {"SUBSTR", bxSUBSTRING},
});

}  // namespace

TBoolParser::TBoolParser(std::string_view text) : TParser(text) {
  SymbolLexems = kSymbols;
  KeywordLexems = kKeywords;
  OmitComment = true;
}

std::string TBoolParser::ReadBracketedName() {
  std::string name;
  for (; !AtEnd() && Peek() != ']'; Advance()) name += Peek();
  if (!AtEnd()) Advance();
  return name;
}

void TBoolParser::ScanToQuote(char quote) {
  while (!AtEnd()) {
    const bool doubled = Peek() == '\'' && Peek(1) == '\'';
    if (!doubled && Peek() == quote) return;
    Advance(doubled ? 2 : 1);
  }
}

}  // namespace tazmir
