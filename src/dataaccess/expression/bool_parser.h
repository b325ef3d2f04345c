#pragma once

#include <string>

#include "foundation/sql/parser.h"

namespace tazmir {

// The symbols and keywords of expressions. Any other symbol character is an lxSymbol.
enum : int {
  bxEqual = 1,
  bxMore,
  bxLess,
  bxMoreEqual,
  bxLessEqual,
  bxNoEqual,
  bxLeftBracket,
  bxRightBracket = 9,
  bxMinus,
  bxPlus,
  bxMul,
  bxDiv,
  bxLeftSquareBracket,
  bxRightSquareBracket,

  bxAND,
  bxFALSE,
  bxIS,
  bxLIKE,
  bxNOT,
  bxNULL,
  bxOR,
  bxTRUE,
  bxIN,
  bxLOWER,
  bxUPPER,
  bxBETWEEN,
  bxYEAR,
  bxMONTH,
  bxDAY,
  bxHOUR,
  bxMINUTE,
  bxSECOND,
  bxGETDATE,
  bxDATE,
  bxTIME,
  bxTRIM,
  bxTRIMLEFT,
  bxTRIMRIGHT,
  bxSUBSTRING,
};

// The lexer of filters, constraints and sort orders. It skips comments, and leaves a doubled single
// quote inside a string as it is.
class TBoolParser final : public TParser {
 public:
  explicit TBoolParser(std::string_view text);

  // After a "[": all that stands before the "]" or the end, quotes and blanks included.
  std::string ReadBracketedName();

 private:
  void ScanToQuote(char quote) override;
};

}  // namespace tazmir
