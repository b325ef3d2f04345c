#pragma once

#include <cstdint>

#include "dataaccess/record/record_view.h"
#include "engine/host/data_reader_api.h"

namespace tazmir {

class TStringHeap;

// Copies one column of the engine's rows into one field of records. It has chosen how before the
// first row, since this is the inner loop of every query.
class TColumnReader {
 public:
  struct TCell;

  // Reads the column at the field's ActualFieldNo. The field must outlive the reader. A data type
  // that the engine cannot fill raises.
  explicit TColumnReader(const TFieldDesc& field);

  // `record` is fresh: it has its blobs and no heap buffers. Text and bytes are cut to the field's
  // Length, text between two characters. After a failure the field is null.
  void ReadFieldValue(const TAdoNetDataRecordApi& row, TRecordView record, TStringHeap& heap) const;

 private:
  const TFieldDesc* field_;
  int32_t ordinal_;
  void (*read_)(const TCell&);
};

}  // namespace tazmir
