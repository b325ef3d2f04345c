#pragma once

#include <string>
#include <vector>

#include "dataaccess/memory/row_callbacks.h"
#include "dataaccess/memory/sort_columns.h"
#include "dataaccess/record/row.h"

namespace tazmir {

class TRecordFields;
class TRowList;

// Orders rows by sort columns, and remembers the natural order to return to.
//
// It reads records as they are and fetches nothing. Nulls come first in an ascending column.
class TRowSorter {
 public:
  std::string IndexFieldNames;
  std::vector<TSortColumn> Columns;

  // -1, 0 or 1.
  [[nodiscard]] int Compare(TRecordFields& data, const TCalcFieldsCallback& calculate,
                            TRecordView a, TRecordView b);

  // Whether Sort has columns to sort by, or a sort to undo.
  [[nodiscard]] bool HasWork() const { return !Columns.empty() || natural_order_saved_; }
  // Equal rows keep their order. A comparison that raises leaves the list as it was.
  void Sort(TRecordFields& data, const TCalcFieldsCallback& calculate, TRowList& list);

  // Puts a new row last in the natural order.
  void NoteNewRow(TItemHeader& item) {
    if (natural_order_saved_) item.Order = ++last_order_;
  }
  void ForgetNaturalOrder() { natural_order_saved_ = false; }

 private:
  bool natural_order_saved_ = false;
  int last_order_ = 0;
  TCalcRecord calc_a_;
  TCalcRecord calc_b_;
};

}  // namespace tazmir
