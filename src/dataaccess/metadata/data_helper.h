#pragma once

#include "dataaccess/record/data.h"

namespace tazmir {

// Fills a record container row by row, or reads one, through a single record buffer. Fields are
// numbered from 1. The container must outlive the helper, and keep its fields while there is a
// buffer.
class TDataHelper {
 public:
  explicit TDataHelper(TData& data) : data_(data) {}
  ~TDataHelper() { FreeBuffer(); }

  // To be called once the container has its fields.
  void AllocBuffer();
  void FreeBuffer();

  // Start a row whose fields are all null, and hand it to the container.
  void InitRecord();
  void AppendRecord();

  // Reads the next row; false after the last.
  bool NextRecord();

  [[nodiscard]] Variant GetFieldValue(int field_no) const;
  void SetFieldValue(int field_no, const Variant& value);

 private:
  [[nodiscard]] TRecordView Record() const;
  void DropUnfinishedRow();

  TData& data_;
  TRecordBuffer buffer_;
  bool owns_values_ = false;  // From InitRecord until the container takes them.
};

}  // namespace tazmir
