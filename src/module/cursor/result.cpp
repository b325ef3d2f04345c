#include "module/cursor/result.h"

#include "module/py/convert.h"
#include "module/types/description.h"

namespace tazmir {

using enum TPythonCursorRowType;

PyRef TRowShape::MakeEmptyRow() const {
  if (RowType == rtDict) return PyRef::Adopt(PyDict_New());
  const auto size = static_cast<Py_ssize_t>(ColumnCount);
  return PyRef::Adopt(RowType == rtList ? PyList_New(size) : PyTuple_New(size));
}

TPythonResult::TPythonResult(TCRRecordSet& record_set)
    : record_set_(record_set), record_(record_set.AllocRecBuf()) {
  columns_.reserve(record_set.FieldDescs().Count());
  for (const TFieldDesc* desc : record_set.FieldDescs()) {
    if (desc->Hidden) continue;
    const TCRFieldDesc& field = AsCRField(*desc);
    columns_.push_back({.field = &field,
                        .to_python = FieldValueToPython(field.GetDataType()),
                        .is_plain = !field.Converter && !field.HasParent() && !field.IsBlob()});
  }
}

std::vector<PyRef> TPythonResult::DescribeColumns() const {
  std::vector<PyRef> descriptions;
  for (const TColumn& column : columns_) descriptions.push_back(DescribeField(*column.field));
  return descriptions;
}

bool TPythonResult::Next() {
  record_set_.GetNextRecord(record_);
  if (record_set_.GetEof()) return false;
  ++row_number_;
  return true;
}

void TPythonResult::FillRow(PyObject* row, TPythonCursorRowType row_type) {
  if (row_type == rtDict) {
    for (TColumn& column : columns_) {
      if (!column.name) column.name = ToPython(column.field->Name);
      CheckStatus(PyDict_SetItem(row, column.name.get(), ReadValue(column).get()));
    }
    return;
  }
  // No value can be part of a cycle, so the collector need never look at such a tuple.
  if (row_type == rtTuple && !columns_.empty()) PyObject_GC_UnTrack(row);
  PyObject** item = PySequence_Fast_ITEMS(row);
  for (TColumn& column : columns_) *item++ = ReadValue(column).Detach();
}

PyRef TPythonResult::ReadValue(TColumn& column) {
  if (!column.is_plain) return ReadIndirectValue(column);
  const TRecordView record = record_;
  return record.IsNull(*column.field) ? PyNone() : column.to_python(record.Value(*column.field));
}

PyRef TPythonResult::ReadIndirectValue(TColumn& column) {
  const TCRFieldDesc& field = *column.field;
  if (record_set_.GetNull(field, record_)) return PyNone();
  const TFieldValue stored = record_set_.GetFieldBuf(field, record_);
  if (!field.Converter) return column.to_python(stored);
  return column.to_python(column.mapped.Read(field, stored, record_set_.StringHeap()));
}

bool TPythonResult::MoveTo(int64_t target) {
  if (target == 0) {
    record_set_.SetToBegin();
    row_number_ = 0;
    return true;
  }
  if (record_set_.GetEof()) record_set_.GetPriorRecord({});  // Back onto the last row.
  const int64_t start = row_number_;
  for (; row_number_ > target; --row_number_) record_set_.GetPriorRecord({});
  while (row_number_ < target && Next()) {
  }
  if (row_number_ == target) return true;
  MoveTo(start);
  return false;
}

}  // namespace tazmir
