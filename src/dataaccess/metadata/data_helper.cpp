#include "dataaccess/metadata/data_helper.h"

#include <utility>

namespace tazmir {

void TDataHelper::AllocBuffer() {
  FreeBuffer();
  buffer_ = data_.AllocRecBuf();
}

void TDataHelper::FreeBuffer() {
  DropUnfinishedRow();
  buffer_ = {};
}

void TDataHelper::InitRecord() {
  DropUnfinishedRow();
  data_.InitRecord(Record());
  owns_values_ = true;
  data_.CreateComplexFields(Record(), /*with_blobs=*/true);
}

void TDataHelper::AppendRecord() {
  data_.AppendRecord(Record());
  owns_values_ = false;
}

bool TDataHelper::NextRecord() {
  DropUnfinishedRow();
  data_.GetNextRecord(Record());
  return !data_.GetEof();
}

Variant TDataHelper::GetFieldValue(int field_no) const {
  return data_.GetRecordFieldAsVariant(data_.FieldDescs().Items(field_no - 1), Record());
}

void TDataHelper::SetFieldValue(int field_no, const Variant& value) {
  data_.PutRecordFieldAsVariant(data_.FieldDescs().Items(field_no - 1), Record(), value);
}

TRecordView TDataHelper::Record() const {
  TAZMIR_CHECK(buffer_.View());
  return buffer_;
}

void TDataHelper::DropUnfinishedRow() {
  if (std::exchange(owns_values_, false)) data_.FreeComplexFields(buffer_, /*with_blobs=*/true);
}

}  // namespace tazmir
