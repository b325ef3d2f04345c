#pragma once

#include <cstdint>
#include <memory>

#include "dataaccess/record/field_desc.h"
#include "dataaccess/record/stored_value.h"
#include "runtime/bytes.h"

namespace tazmir {

// Points at one record, or at none. Like a span it owns nothing, and its constness is not that of
// the record.
//
// This is the record as it lies in memory, for top-level fields, at the cost of an addition and a
// load. TData adds child fields, mapping, trimming and fetching on demand.
class TRecordView {
 public:
  TRecordView() = default;
  explicit TRecordView(uint8_t* data) : data_(data) {}

  [[nodiscard]] uint8_t* data() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const TRecordView&) const = default;

  // The indicator alone. TData::GetNull also knows that a blob with content is never null.
  [[nodiscard]] bool IsNull(const TFieldDesc& field) const { return data_[field.NullOffset] != 0; }
  void SetNull(const TFieldDesc& field, bool value) const { data_[field.NullOffset] = value; }

  // Always false in a layout without changed bits.
  [[nodiscard]] bool IsChanged(const TFieldDesc& field) const {
    return (data_[field.ChangedOffset] & field.ChangedMask) != 0;
  }
  void SetChanged(const TFieldDesc& field, bool value) const {
    uint8_t& bits = data_[field.ChangedOffset];
    bits = static_cast<uint8_t>(value ? bits | field.ChangedMask : bits & ~field.ChangedMask);
  }

  [[nodiscard]] TStoredValue Value(const TFieldDesc& field) const {
    const size_t length = field.HasValueLen() ? LoadUnaligned<TValueLen>(data_ + field.Offset) : 0;
    return {data_ + field.DataOffset, length, field.DataType(), field.Fixed};
  }

  [[nodiscard]] TFieldSlot Slot(const TFieldDesc& field) const {
    return {data_ + field.DataOffset, field.HasValueLen() ? data_ + field.Offset : nullptr,
            field.DataType(), field.Capacity(), field.Scale};
  }

 private:
  uint8_t* data_ = nullptr;
};

// The zero-filled memory of one record outside the rows. It does not own the heap buffers and
// objects that the record points at; see TData::FreeComplexFields.
class TRecordBuffer {
 public:
  TRecordBuffer() = default;
  explicit TRecordBuffer(size_t size) : bytes_(std::make_unique<uint8_t[]>(size)) {}

  [[nodiscard]] TRecordView View() const { return TRecordView(bytes_.get()); }
  operator TRecordView() const { return View(); }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace tazmir
