#pragma once

#include <cstdint>
#include <vector>

#include "dataaccess/recordset/record_set.h"
#include "module/values/field_values.h"

namespace tazmir {

enum class TPythonCursorRowType { rtTuple, rtList, rtDict };

// What a row has to look like before it can be filled.
struct TRowShape {
  // Making a container can start the garbage collector, and so run any Python code.
  [[nodiscard]] PyRef MakeEmptyRow() const;
  bool operator==(const TRowShape&) const = default;

  TPythonCursorRowType RowType;
  size_t ColumnCount;
};

// Walks the rows of an open record set and turns their visible fields into Python objects. How to
// read each column is settled at the start. Unless it fails, nothing here runs Python code.
class TPythonResult {
 public:
  // `record_set` must stay open for as long as this lives.
  explicit TPythonResult(TCRRecordSet& record_set);

  [[nodiscard]] size_t ColumnCount() const { return columns_.size(); }
  [[nodiscard]] std::vector<PyRef> DescribeColumns() const;

  // How many rows lie before the one that Next() moves to.
  [[nodiscard]] int64_t RowNumber() const { return row_number_; }

  // False at the end.
  [[nodiscard]] bool Next();

  // Gives an empty row the values of the one that Next() has moved to.
  void FillRow(PyObject* row, TPythonCursorRowType row_type);

  // Makes RowNumber() the target. If there are fewer rows it stays as it was, and this is false.
  bool MoveTo(int64_t target);

 private:
  struct TColumn {
    const TCRFieldDesc* field;
    TFieldValueToPython to_python;
    bool is_plain;  // The record holds the value as it is wanted, and says whether it is null.
    TMappedValue mapped;
    PyRef name;  // Made when a dict needs it.
  };

  [[nodiscard]] PyRef ReadValue(TColumn& column);
  [[nodiscard]] PyRef ReadIndirectValue(TColumn& column);

  TCRRecordSet& record_set_;
  TRecordBuffer record_;
  std::vector<TColumn> columns_;
  int64_t row_number_ = 0;
};

}  // namespace tazmir
