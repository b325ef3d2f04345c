/*
 * Adapts the general lexer to SQL by giving it tables of symbols and keywords, and classifies the
 * codes that come back. Both constructors install the tables once the base is built, replacing its
 * defaults; a derived lexer's constructor runs later still and can set its own. The matching
 * itself is done by TParser, which returns words outside the keyword table as identifiers.
 */
#include "foundation/sql/sql_parser.h"

#include "runtime/utility.h"

namespace tazmir {
namespace {

// With one-character entries only, "<=" is read as two lexemes: lxSymbol for "<", then lxEqual.
constexpr auto kSymbols = SortedLexems({{"(", lxLeftBracket},
                                        {")", lxRightBracket},
                                        {"*", lxAsterisk},
                                        {",", lxComma},
                                        {".", lxPoint},
                                        {"/", lxSlash},
                                        {":", lxColon},
                                        {";", lxSemicolon},
                                        {"=", lxEqual},
                                        {"?", lxQuestion},
                                        {"@", lxAt}});

// A word listed here stops being a plain identifier: a column named FIRST comes back as lxFIRST
// unless it is read with GetNextNoKeyword.
constexpr auto kKeywords = SortedLexems({
    {"ALL", lxALL},
    {"AND", lxAND},
    {"AS", lxAS},
    {"ASC", lxASC},
    {"BEGIN", lxBEGIN},
    {"BY", lxBY},
    {"CASE", lxCASE},
    {"COMMIT", lxCOMMIT},
    {"DELETE", lxDELETE},
    {"DESC", lxDESC},
    {"DISTINCT", lxDISTINCT},
    {"ELSE", lxELSE},
    {"END", lxEND},
    {"EXECUTE", lxEXECUTE},
    {"FETCH", lxFETCH},
    {"FOR", lxFOR},
    {"FROM", lxFROM},
    {"FULL", lxFULL},
    {"GROUP", lxGROUP},
    {"HAVING", lxHAVING},
    {"INNER", lxINNER},
    {"INSERT", lxINSERT},
    {"INTO", lxINTO},
    {"IS", lxIS},
    {"JOIN", lxJOIN},
    {"LEFT", lxLEFT},
    {"LIMIT", lxLIMIT},
    {"LOCK", lxLOCK},
    {"MINUS", lxMINUS},
    {"NOT", lxNOT},
    {"OFFSET", lxOFFSET},
    {"ON", lxON},
    {"OR", lxOR},
    {"ORDER", lxORDER},
    {"OUTER", lxOUTER},
    {"RELEASE", lxRELEASE},
    {"RETURNING", lxRETURNING},
    {"RIGHT", lxRIGHT},
    {"ROLLBACK", lxROLLBACK},
    {"SAVEPOINT", lxSAVEPOINT},
    {"SELECT", lxSELECT},
    {"SET", lxSET},
    {"THEN", lxTHEN},
    {"TO", lxTO},
    {"TRANSACTION", lxTRANSACTION},
    {"UNION", lxUNION},
    {"UPDATE", lxUPDATE},
    {"WHEN", lxWHEN},
    {"WHERE", lxWHERE},
    {"WITH", lxWITH},
    {"VALUES", lxVALUES},
    {"CONFLICT", lxCONFLICT},
    {"FIRST", lxFIRST},
});

constexpr TLexemList SQLSymbolLexems = kSymbols;
constexpr TLexemList SQLKeywordLexems = kKeywords;
// CompareClauses ranks by position in this list and not by code, so the order of entries matters:
// WHERE comes before GROUP although 156 is greater than 119.
constexpr std::array SQLClauseList = {lxWHERE, lxGROUP, lxHAVING, lxUNION, lxMINUS, lxORDER};

}  // namespace

TSQLParser::TSQLParser(std::string_view text) : TParser(text) { UseSQLTables(); }

TSQLParser::TSQLParser(TStream& stream, int64_t size, const Encoding* encoding)
    : TParser(stream, size, encoding) {
  UseSQLTables();
}

void TSQLParser::UseSQLTables() {
  SymbolLexems = SQLSymbolLexems;
  KeywordLexems = SQLKeywordLexems;
}

bool TSQLParser::IsClauseLexem(int code) const {
  return std::ranges::find(SQLClauseList, code) != SQLClauseList.end();
}

int TSQLParser::CompareClauses(int a, int b) const {
  // Without this test two codes missing from the list would both be found at its end and compare
  // as equal.
  if (!IsClauseLexem(a) || !IsClauseLexem(b)) return -2;
  // For WHERE and ORDER the positions are 0 and 5, which gives -1.
  return SignOf(std::ranges::find(SQLClauseList, a) <=> std::ranges::find(SQLClauseList, b));
}

bool TSQLParser::IsJoinLexem(int code) const {
  // In "LEFT OUTER JOIN" each of the three words qualifies, so a caller can recognize the join at
  // its first word.
  return code == lxFULL || code == lxINNER || code == lxJOIN || code == lxLEFT || code == lxOUTER ||
         code == lxRIGHT;
}

}  // namespace tazmir
