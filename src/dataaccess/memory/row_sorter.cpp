/*
 * Compares records column by column and sorts a row list by the result, or back into its natural
 * order. The first Sort numbers the rows as they stand in Order; rows added later get higher
 * numbers through NoteNewRow, and a Sort without columns uses those numbers to undo the sorting.
 */
#include "dataaccess/memory/row_sorter.h"

#include <algorithm>

#include "dataaccess/memory/field_comparison.h"
#include "dataaccess/memory/row_list.h"

namespace tazmir {
namespace {

int CompareColumn(TRecordFields& data, const TSortColumn& column, TRecordView a, TRecordView b) {
  const TFieldDesc& field = *column.FieldDesc;
  const TCompareOptions options = GetSortOptions(column.SortType);
  if (field.HasParent()) return CompareRecordField(data, a, b, field, options);
  if (const auto order = CompareNulls(a.IsNull(field), b.IsNull(field), options)) return *order;
  return InternalCompareFieldValue(a.Value(field), b.Value(field), options,
                                   data.Trims(field.Fixed));
}

}  // namespace

int TRowSorter::Compare(TRecordFields& data, const TCalcFieldsCallback& calculate, TRecordView a,
                        TRecordView b) {
  TRecordView calc_a;
  TRecordView calc_b;
  for (const TSortColumn& column : Columns) {
    const bool calculated = column.FieldDesc->IsCalculated();
    // Both copies are made at the first calculated column and serve the later ones, so a
    // comparison decided earlier does not run the callback.
    if (calculated && !calc_a) {
      calc_a = calc_a_.Of(a, data.Layout(), calculate);
      calc_b = calc_b_.Of(b, data.Layout(), calculate);
    }
    const int order = CompareColumn(data, column, calculated ? calc_a : a, calculated ? calc_b : b);
    // A descending column turns the sign: for an order of -1 the test is true != true, so the
    // result is 1.
    if (order != 0) return (order < 0) != column.DescOrder ? -1 : 1;
  }
  return 0;
}

void TRowSorter::Sort(TRecordFields& data, const TCalcFieldsCallback& calculate, TRowList& list) {
  if (!HasWork()) return;
  std::vector<TItemHeader*> items = list.Items();
  if (!natural_order_saved_) {
    // Set first, because NoteNewRow does nothing while it is false.
    natural_order_saved_ = true;
    last_order_ = 0;
    for (TItemHeader* item : items) NoteNewRow(*item);
  }
  if (Columns.empty()) {
    std::ranges::sort(items, {}, &TItemHeader::Order);
    ForgetNaturalOrder();
  } else {
    std::stable_sort(items.begin(), items.end(), [&](TItemHeader* a, TItemHeader* b) {
      return Compare(data, calculate, a->Record(), b->Record()) < 0;
    });
  }
  list.Rearrange(items);
}

}  // namespace tazmir
