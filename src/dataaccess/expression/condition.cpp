#include "dataaccess/expression/condition.h"

#include "dataaccess/expression/evaluator.h"
#include "dataaccess/expression/expression_parser.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

TFieldReader ReaderOf(TRecordFields& data, TRecordView record) {
  return [&data, record](const TFieldDesc& field) {
    return data.GetRecordFieldAsVariant(field, record);
  };
}

}  // namespace

void TCondition::Parse() {
  FreeExpression();
  if (Trim(Text).empty()) return;
  const auto find_field = [this](std::string_view name) {
    const TFieldDesc* field = FindField(name);
    if (field &&
        (field->IsCalculated() || field->FieldDescKind == TFieldDescKind::fdkInternalCalc)) {
      uses_calc_fields_ = true;
    }
    return field;
  };
  ScopeExit forget([this] { FreeExpression(); });
  root_ = ParseExpression(Text, find_field, syntax_error_);
  forget.Dismiss();
}

void TCondition::FreeExpression() {
  root_.reset();
  uses_calc_fields_ = false;
}

Variant TCondition::Evaluate(TRecordFields& data, TRecordView record) const {
  return root_ ? EvaluateExpression(*root_, ReaderOf(data, record)) : Variant(Null);
}

bool TCondition::Accepts(TRecordFields& data, TRecordView record) const {
  return !root_ || IsSatisfied(*root_, ReaderOf(data, record));
}

}  // namespace tazmir
