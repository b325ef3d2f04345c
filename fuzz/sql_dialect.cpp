// Any text, quoted or normalised, stays one name; any statement's tables and columns can be read.
#include "dataaccess/sql/sql_info.h"
#include "runtime/bytes.h"
#include "runtime/exception.h"

namespace {

using namespace tazmir;

constexpr TSQLInfo kMixed({.ParserClass = MakeSQLParser<>});
constexpr TSQLInfo kUpper({.ParserClass = MakeSQLParser<>, .IdentCase = TIdentCase::icUpper});

// Whether the text reads as names and the points between them, and nothing else. The lexer refuses
// control characters, which a quoted name may hold.
bool IsOneName(std::string_view text, const TSQLInfo& info) {
  const auto parser = info.ParserClass()(text);
  parser->OmitBlank = false;
  parser->KeepQuotes = true;
  try {
    for (TLexem next; (next = parser->GetNext()).Code != lxEnd;) {
      if (next.Code != lxIdentifier && next.Code != lxPoint && next.Code < lxALL) return false;
    }
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const Exception&) {
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText({data, size});
  for (const TSQLInfo* info : {&kMixed, &kUpper}) {
    const std::string quoted = info->Quote(text);
    TAZMIR_CHECK(info->Quote(quoted) == quoted);
    if (info->IsQuoted(quoted) && quoted != text) TAZMIR_CHECK(info->UnQuote(quoted) == text);

    const std::string normal = info->NormalizeName(text);
    TAZMIR_CHECK(info->NormalizeName(normal) == normal);
    (void)info->SplitObjectName(text);
    (void)info->SplitNames(text, /*normalize=*/true);
    TAZMIR_CHECK(IsOneName(quoted, *info) && IsOneName(normal, *info));
    try {
      TCRTablesInfo tables;
      info->ParseTablesInfo(text, tables);
      (void)info->ParseColumnsInfo(text);
    } catch (const EAssertionFailed&) {
      throw;
    } catch (const Exception&) {
    }
  }
  return 0;
}
