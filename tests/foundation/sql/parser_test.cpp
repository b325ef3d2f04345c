/*
 * Turns SQL text into lexemes and compares them as one string of codes and texts, first with the
 * default rules and then with optional ones switched on. Other tests cover line counting, stepping
 * back and searches that skip parentheses. The last one parses the same text from an encoded
 * stream and from memory in step, so the memory parser is the reference for block handling.
 */
#include "foundation/sql/parser.h"

#include "foundation/sql/sql_parser.h"
#include "foundation/text/encoding.h"
#include "runtime/format.h"
#include "runtime/stream.h"
#include "support/raises.h"

namespace tazmir {
namespace {

// Each lexeme as "code:text", joined by "|".
std::string Lexems(TParser& parser) {
  std::string all;
  for (TLexem lexem = parser.GetNext(); lexem.Code != lxEnd; lexem = parser.GetNext()) {
    all += Format("%s%d:%s", all.empty() ? "" : "|", lexem.Code, lexem.Text);
  }
  return all;
}

// Lets a test pass a temporary parser, which lives until the call has returned its string.
std::string Lexems(TParser&& parser) { return Lexems(parser); }

// With blanks, case and quotes kept, the joined lexemes reproduce the source exactly. Comments are
// already kept by default.
void KeepEverything(TParser& parser) {
  parser.OmitBlank = parser.Uppercase = false;
  parser.KeepQuotes = true;
}

TEST(Parser, SplitsByTheDefaultRules) {
  // Numbers have no exponent and need digits on both sides of the point, so 1e5 splits into 1 and
  // e5. A doubled quote ends one string and starts another. An unclosed string or comment runs to
  // the end of the text, and a keyword must match a whole word.
  const std::pair<const char*, const char*> kCases[] = {
      {"", ""},
      {"a//b\n/* c", "-103:a|-108://b|-108:/* c"},
      {"1.25 1e5 1. .5", "-105:1.25|-105:1|-103:e5|-105:1|14:.|14:.|-105:5"},
      {"ab12$ and andx é", "-103:ab12$|29:AND|-103:andx|-103:é"},
      {"'it''s' \"open", "-106:it|-106:s|-106:open"},
      {"!`{", "1:!|28:`|-102:{"},
  };
  for (const auto& [text, expected] : kCases) EXPECT_EQ(Lexems(TParser(text)), expected) << text;
}

TEST(Parser, SplitsSQL) {
  EXPECT_EQ(Lexems(TSQLParser("select \"from\".#t<>:p-1--x\nfrom 'a'")),
            "148:SELECT|-103:\"from\"|14:.|-103:#t|-102:<|-102:>|16::|-103:p|-102:-|-105:1|"
            "-108:--x|117:FROM|-106:a");
}

TEST(Parser, ReadsTheOptionalStringForms) {
  // The first string closes at ]' and not at the earlier bracket or quote. Inside $t$ the tag $u$
  // is plain text, and $1 is no tag because it starts with a digit.
  TParser parser("q'[a]b']' Q'!!' $t$x$u$y$t$ $1 $$open");
  parser.QQuotedStrings = parser.DollarQuotedStrings = true;
  EXPECT_EQ(Lexems(parser), "-106:a]b'|-106:|-106:x$u$y|4:$|-105:1|-106:open");
}

TEST(Parser, TakesTheLongestSymbol) {
  static constexpr auto kSymbols = SortedLexems({{"<=>", 3}, {"<", 1}});
  // The second <= is only the beginning of a known symbol, so the parser falls back to < and
  // returns = with the general symbol code.
  TParser parser("<=><=");
  parser.SymbolLexems = kSymbols;
  EXPECT_EQ(Lexems(parser), "3:<=>|1:<|-102:=");
}

TEST(Parser, CountsLinesAndStepsBack) {
  TParser parser("x\r\n/*\r*/\n y");
  parser.OmitComment = true;
  parser.GetNext();
  parser.GetNext();
  EXPECT_EQ(parser.CurrLine(), 3u);
  EXPECT_EQ(parser.CurrCol(), 2u);
  // Back returns to the end of x, before the skipped comment, so the line number drops to 0.
  parser.Back();
  EXPECT_EQ(parser.CurrLine(), 0u);
  EXPECT_EQ(parser.GetNext().Text, "y");
}

TEST(Parser, SearchesOutsideParentheses) {
  TSQLParser parser("(from) 'wher' wher where (a, b)) c");
  EXPECT_TRUE(parser.FindWord("WHERE"));
  // The comma inside (a, b) is nested and does not match. The search stops at the unpaired closing
  // bracket.
  EXPECT_EQ(parser.ToLexemOneOf({lxComma}, /*stop_at_close=*/true), lxRightBracket);
  EXPECT_EQ(parser.GetNext().Text, "c");
  parser.ToBegin();
  EXPECT_EQ(parser.ToLexem(lxFROM, /*skip_blocks=*/true), lxEnd);
}

TEST(Parser, RefusesAControlCharacter) {
  EXPECT_RAISES(TParser("\v").GetNext(), Exception, "Parser: The unknown symbol $0B  '\v'");
}

TEST(Parser, StreamAgreesWithTextWhenACharacterStraddlesABlock) {
  for (const int code_page : {65001, 1200, 1201, 12000, 54936}) {
    const Encoding& encoding = Encoding::GetEncoding(code_page);
    const size_t unit = encoding.GetBytes(u'a').size();
    // The quote and the letters stop one code unit short of the block size. In UTF-8, GB18030 and
    // UTF-16 the emoji takes more than one unit, so its bytes fall on both sides of the boundary.
    std::string text = "'" + std::string(TParserSource::kBlockSize / unit - 2, 'a') + "😀' ";
    for (int i = 0; i < 9000; ++i) text += "漢x 1.5 --c\r\n";

    TMemoryStream stream(encoding.GetBytes(text));
    // The requested size is 10 bytes more than the stream holds; parsing must simply stop at its
    // end.
    TSQLParser from_stream(stream, stream.Size() + 10, &encoding);
    TSQLParser from_text(text);
    KeepEverything(from_stream);
    KeepEverything(from_text);
    std::string joined;
    while (from_stream.GetNext().Code != lxEnd) {
      // Each lexeme is read twice, so stepping back must also work right after a new block was
      // loaded.
      from_stream.Back();
      const TLexem lexem = from_stream.GetNext();
      ASSERT_EQ(lexem.Code, from_text.GetNext().Code);
      joined += lexem.Text;
    }
    EXPECT_TRUE(joined == text) << code_page;
    // By now the start of the text has left the buffer, so its first character can no longer be
    // fetched.
    EXPECT_RAISES(from_stream.GetChar(0), Exception, "Parser cannot get the stored char");
  }
}

}  // namespace
}  // namespace tazmir
