#include "dataaccess/sql/sql_type.h"

namespace tazmir {

using enum TParsedSQLType;

TParsedSQLType ClassifySQL(std::string_view sql, TSQLParserClass parser_class,
                           const TSQLInfo& info) {
  const auto parser = parser_class(sql);
  parser->OmitComment = true;
  const int first = parser->GetNext().Code;
  if (first == lxWITH) return qtSelect;
  if (first == lxSELECT) {
    const int next = parser->ToLexemOneOf({lxFROM, lxINTO});
    if (next == lxEnd) return qtSelectProc;
    return next == lxINTO || parser->ToLexem(lxINTO) == lxINTO ? qtSelectInto : qtSelect;
  }

  TSQLTypeTracker tracker(info);
  tracker.See(first);
  if (first == lxINSERT || first == lxUPDATE) tracker.See(parser->ToLexem(lxRETURNING));
  return tracker.Type();
}

void TSQLTypeTracker::See(int code) {
  if (type_ != qtUnknown) {
    if (code != lxRETURNING || !info_.ReturningSupported()) return;
    if (type_ == qtInsert) type_ = qtInsertReturning;
    if (type_ == qtUpdate) type_ = qtUpdateReturning;
  } else if (code == lxSELECT || (code == lxAS && after_with_)) {
    type_ = qtSelect;
  } else if (code == lxINSERT) {
    type_ = qtInsert;
  } else if (code == lxUPDATE) {
    type_ = qtUpdate;
  } else if (code == lxDELETE) {
    type_ = qtDelete;
  } else if (code == lxWITH) {
    after_with_ = true;
  } else if (info_.IsCursorKeyword(code)) {
    type_ = qtCursor;
  }
}

}  // namespace tazmir
