/*
 * Tests one record against the parsed filter text and the owner's callbacks, on a copy with
 * calculated fields when one of those tests may read them. Parse clears the old expression first
 * and keeps the new one only if it has a root, so a text without one leaves nothing to test.
 */
#include "dataaccess/memory/row_filter.h"

#include "dataaccess/expression/condition.h"
#include "dataaccess/record/data.h"

namespace tazmir {

TRowFilter::TRowFilter() = default;
TRowFilter::~TRowFilter() = default;

void TRowFilter::Parse(const TFieldDescs& fields, std::string_view text) {
  Clear();
  auto expression = std::make_unique<TFilter>(fields, text);
  expression->Parse();
  if (expression->Root()) expression_ = std::move(expression);
}

void TRowFilter::Clear() { expression_.reset(); }

const TExpressionNode* TRowFilter::Root() const {
  return expression_ ? expression_->Root() : nullptr;
}

bool TRowFilter::IsActive(const TRowCallbacks& callbacks) const {
  return expression_ || callbacks.FilterRecordCallback || callbacks.FilterFuncCallback ||
         callbacks.FilterMDCallback;
}

bool TRowFilter::Accepts(TData& data, const TRowCallbacks& callbacks, TRecordView record) {
  if (!IsActive(callbacks)) return true;
  const bool may_read_calc_fields = callbacks.FilterRecordCallback ||
                                    callbacks.FilterFuncCallback ||
                                    (expression_ && expression_->UsesCalcFields());
  // The copy replaces `record` for all the tests below, the third callback included, though that
  // callback alone does not cause a copy.
  if (may_read_calc_fields && data.CalcRecordSize() > 0) {
    record = calc_record_.Of(record, data.Layout(), callbacks.CalcFieldsCallback);
  }
  data.SetFilterRecord(record);

  const auto passes = [&](const auto& callback) { return !callback || callback(record); };
  return passes(callbacks.FilterRecordCallback) && passes(callbacks.FilterFuncCallback) &&
         (!expression_ || expression_->Accepts(data, record)) && passes(callbacks.FilterMDCallback);
}

}  // namespace tazmir
