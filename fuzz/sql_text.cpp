// The lexemes of any text join to that text, and editing its clauses stays inside it.
#include "foundation/sql/sql_clauses.h"
#include "runtime/bytes.h"
#include "runtime/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  const std::string_view sql = AsText({data, size});

  TParser general(sql);
  general.QQuotedStrings = general.DollarQuotedStrings = true;
  TSQLParser dialect(sql);
  for (TParser* parser : {&general, static_cast<TParser*>(&dialect)}) {
    parser->OmitBlank = parser->Uppercase = false;
    parser->KeepQuotes = true;
    std::string joined;
    try {
      for (TLexem next; (next = parser->GetNext()).Code != lxEnd;) joined += next.Text;
    } catch (const Exception&) {
      return 0;  // A control character.
    }
    TAZMIR_CHECK(joined == sql);
  }

  const TClauseOptions options{.OmitComment = size % 2 == 0, .MacroMarker = "&"};
  (void)GetFromText(sql, options);
  (void)GetOrderByText(sql);
  (void)AddWhere(sql, "c", options);
  (void)ReplaceWhereCondition(sql, "c", options);
  for (const char* text : {"", "c"}) {
    (void)SetWhereClause(sql, text, options);
    (void)SetOrderBy(sql, text);
  }
  return 0;
}
