#include "dataaccess/record/record_layout.h"

#include <algorithm>

#include "runtime/exception.h"

namespace tazmir {
namespace {

constexpr size_t MakeEven(size_t size) { return size + size % 2; }

// Puts the field's slot at `offset` or right after, and returns where it ends.
size_t PlaceSlot(TFieldDesc& field, size_t offset) {
  field.Offset = field.DataType() == dtWideString ? MakeEven(offset) : offset;
  field.DataOffset = field.Offset + (field.HasValueLen() ? sizeof(TValueLen) : 0);
  return field.Offset + std::max(field.Size, GetBufferSize(field.DataType(), field.Capacity()));
}

}  // namespace

TRecordLayout::TRecordLayout(const TFieldDescs& fields, TRecordExtras extras) {
  PlaceStoredFields(fields, extras);
  PlaceCalcFields(fields);
  for (const TFieldDesc* field : fields) {
    if (field->IsBlob()) has_blob_fields_ = true;
    if (field->IsStored() && field->NeedsExternalBuffer()) complex_fields_.push_back(field);
  }
}

void TRecordLayout::PlaceStoredFields(const TFieldDescs& fields, TRecordExtras extras) {
  for (TFieldDesc* field : fields) {
    if (field->IsStored()) data_size_ = PlaceSlot(*field, data_size_);
  }

  indicator_size_ = fields.Count();
  const size_t changed_bits_offset = data_size_ + indicator_size_;
  for (TFieldDesc* field : fields) {
    const auto index = static_cast<size_t>(field->FieldNo - 1);
    TAZMIR_CHECK(index < fields.Count());
    field->NullOffset = data_size_ + index;
    field->ChangedOffset = extras.ChangedBits ? changed_bits_offset + index / 8 : 0;
    field->ChangedMask = extras.ChangedBits ? static_cast<uint8_t>(1 << index % 8) : 0;
  }

  private_offset_ = changed_bits_offset + (extras.ChangedBits ? (fields.Count() + 7) / 8 : 0);
  record_size_ = MakeEven(private_offset_ + extras.PrivateSize);
}

void TRecordLayout::PlaceCalcFields(const TFieldDescs& fields) {
  size_t end = record_size_;
  for (TFieldDesc* field : fields) {
    if (field->IsCalculated()) end = PlaceSlot(*field, end);
  }
  calc_data_size_ = end - record_size_;

  int number = 0;
  for (TFieldDesc* field : fields) {
    if (!field->IsCalculated()) continue;
    field->ActualFieldNo = ++number;
    field->NullOffset = end++;
  }
  calc_record_size_ = MakeEven(end - record_size_);
}

TRecordBuffer TRecordLayout::AllocRecBuf() const {
  TRecordBuffer buffer(record_size_ + calc_record_size_);
  InitCalcFields(buffer);
  return buffer;
}

void TRecordLayout::InitRecord(TRecordView record) const {
  std::fill_n(record.data(), record_size_, 0);
  std::fill_n(record.data() + data_size_, indicator_size_, 1);
}

void TRecordLayout::InitCalcFields(TRecordView record) const {
  uint8_t* indicators = std::fill_n(record.data() + record_size_, calc_data_size_, 0);
  std::fill_n(indicators, calc_record_size_ - calc_data_size_, 1);
}

}  // namespace tazmir
