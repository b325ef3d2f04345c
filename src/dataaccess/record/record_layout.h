#pragma once

#include <span>
#include <vector>

#include "dataaccess/record/field_descs.h"
#include "dataaccess/record/record_view.h"

namespace tazmir {

// What a kind of record set keeps in each record beside the values and their null indicators.
struct TRecordExtras {
  bool ChangedBits = false;
  size_t PrivateSize = 0;  // Bytes for its own use, at TRecordLayout::PrivateOffset().
};

// Where everything lies in a record:
//
//   slots | null indicators | changed bits | private bytes      RecordSize(), even
//   calculated slots | their null indicators                    CalcRecordSize(), even
//
// Rows hold only the first line; a TRecordBuffer from AllocRecBuf() has room for both. A layout is
// valid as long as the fields that it was made from.
class TRecordLayout {
 public:
  TRecordLayout() = default;

  // Writes each field's place into its descriptor.
  explicit TRecordLayout(const TFieldDescs& fields, TRecordExtras extras = {});

  [[nodiscard]] size_t DataSize() const { return data_size_; }
  [[nodiscard]] size_t PrivateOffset() const { return private_offset_; }
  [[nodiscard]] size_t RecordSize() const { return record_size_; }
  [[nodiscard]] size_t CalcDataSize() const { return calc_data_size_; }
  [[nodiscard]] size_t CalcRecordSize() const { return calc_record_size_; }

  // The stored fields whose slot points at a heap buffer or an object.
  [[nodiscard]] std::span<const TFieldDesc* const> ComplexFields() const { return complex_fields_; }
  [[nodiscard]] bool HasBlobFields() const { return has_blob_fields_; }

  // All zeros, but for the calculated fields, which are null.
  [[nodiscard]] TRecordBuffer AllocRecBuf() const;

  // Make all stored fields, or all calculated ones, null and zero. Nothing is released.
  void InitRecord(TRecordView record) const;
  void InitCalcFields(TRecordView record) const;

 private:
  void PlaceStoredFields(const TFieldDescs& fields, TRecordExtras extras);
  void PlaceCalcFields(const TFieldDescs& fields);

  size_t data_size_ = 0;
  size_t indicator_size_ = 0;
  size_t private_offset_ = 0;
  size_t record_size_ = 0;
  size_t calc_data_size_ = 0;
  size_t calc_record_size_ = 0;
  std::vector<const TFieldDesc*> complex_fields_;
  bool has_blob_fields_ = false;
};

}  // namespace tazmir
