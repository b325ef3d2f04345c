#pragma once

#include <functional>

#include "dataaccess/record/record_layout.h"

namespace tazmir {

// Fills the calculated fields of `dest` from `source`. For the internally calculated fields,
// `dest` is the row itself and `source` is empty.
using TCalcFieldsCallback = std::function<void(TRecordView dest, TRecordView source)>;

// The owner's say in which rows show, and in their calculated values. An unset one is skipped.
struct TRowCallbacks {
  // A row must pass these two, then the filter text, then the third.
  std::function<bool(TRecordView)> FilterRecordCallback;
  std::function<bool(TRecordView)> FilterFuncCallback;
  std::function<bool(TRecordView)> FilterMDCallback;

  TCalcFieldsCallback CalcFieldsCallback;
};

// A reusable copy of a row that has the calculated fields too, for which rows have no room.
class TCalcRecord {
 public:
  // The result lasts until the next call. Without a callback the calculated fields are null.
  [[nodiscard]] TRecordView Of(TRecordView record, const TRecordLayout& layout,
                               const TCalcFieldsCallback& calculate) {
    bytes_.resize(layout.RecordSize() + layout.CalcRecordSize());
    const TRecordView copy(bytes_.data());
    CopyBytes({record.data(), layout.RecordSize()}, copy.data());
    layout.InitCalcFields(copy);
    if (calculate) calculate(copy, record);
    return copy;
  }

 private:
  TBytes bytes_;
};

}  // namespace tazmir
