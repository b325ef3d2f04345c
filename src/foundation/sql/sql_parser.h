#pragma once

#include <memory>
#include <string_view>

#include "foundation/sql/parser.h"

namespace tazmir {

// The keywords of SQL. NULL, LIKE, IN and their kin are plain identifiers.
enum : int {
  lxALL = 100,
  lxAND = 101,
  lxAS = 102,
  lxASC = 103,
  lxBEGIN = 104,
  lxBY = 105,
  lxCASE = 106,
  lxCOMMIT = 107,
  lxDELETE = 109,
  lxDESC = 110,
  lxDISTINCT = 111,
  lxELSE = 112,
  lxEND = 113,
  lxEXECUTE = 114,
  lxFETCH = 115,
  lxFOR = 116,
  lxFROM = 117,
  lxFULL = 118,
  lxGROUP = 119,
  lxHAVING = 120,
  lxINNER = 121,
  lxINSERT = 122,
  lxINTO = 124,
  lxIS = 125,
  lxJOIN = 126,
  lxLEFT = 127,
  lxLIMIT = 128,
  lxLOCK = 129,
  lxMINUS = 130,
  lxNOT = 131,
  lxOFFSET = 132,
  lxON = 133,
  lxOR = 135,
  lxORDER = 136,
  lxOUTER = 138,
  lxRELEASE = 143,
  lxRETURNING = 144,
  lxRIGHT = 145,
  lxROLLBACK = 146,
  lxSAVEPOINT = 147,
  lxSELECT = 148,
  lxSET = 149,
  lxTHEN = 150,
  lxTO = 151,
  lxTRANSACTION = 152,
  lxUNION = 153,
  lxUPDATE = 154,
  lxWHEN = 155,
  lxWHERE = 156,
  lxWITH = 157,
  lxVALUES = 158,
  lxCONFLICT = 163,
  lxFIRST = 164,
};

// The lexer of SQL: apostrophes enclose strings and double quotes identifiers, "--" opens a
// comment, and "#" and "$" are letters. Of the symbols only ( ) * , . / : ; = ? @ have codes.
class TSQLParser : public TParser {
 public:
  explicit TSQLParser(std::string_view text);
  explicit TSQLParser(TStream& stream, int64_t size = -1, const Encoding* encoding = nullptr);

  // WHERE, GROUP, HAVING, UNION, MINUS and ORDER.
  [[nodiscard]] bool IsClauseLexem(int code) const;

  // -1, 0 or 1 by the order above; -2 when either code starts no clause.
  [[nodiscard]] int CompareClauses(int a, int b) const;

  [[nodiscard]] bool IsJoinLexem(int code) const;
  [[nodiscard]] bool IsNotStringLexem(int code) const { return code != lxString; }
  [[nodiscard]] bool IsSelectModifier(int code) const {
    return code == lxALL || code == lxDISTINCT;
  }
  [[nodiscard]] bool IsNullLexem(std::string_view text) const { return text == "NULL"; }

 protected:
  bool IsAlpha(char c) const override { return c == '#' || c == '$' || TParser::IsAlpha(c); }
  bool IsStringQuote(char c) const override { return c == '\''; }
  bool IsIdentQuote(char c) const override { return c == '"'; }
  bool IsLineComment(char c, char next) const override { return c == '-' && next == '-'; }

 private:
  void UseSQLTables();
};

// How a provider names its lexer: MakeSQLParser<> or MakeSQLParser<TItsOwnParser>.
using TSQLParserClass = std::unique_ptr<TSQLParser> (*)(std::string_view text);

template <class Parser = TSQLParser>
[[nodiscard]] std::unique_ptr<TSQLParser> MakeSQLParser(std::string_view text) {
  return std::make_unique<Parser>(text);
}

}  // namespace tazmir
