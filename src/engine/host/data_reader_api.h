#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/abi/codes.h"
#include "engine/host/handle.h"
#include "runtime/bytes.h"
#include "runtime/date_time.h"

namespace tazmir {

// The current row of a reader. Ordinals count from 0.
class TAdoNetDataRecordApi : public TAdoNetHandle<&TEngineEntries::ReleaseDataRecord> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] std::u16string GetFieldName(int32_t ordinal) const;
  [[nodiscard]] int32_t GetFieldOrdinal(std::u16string_view name) const;
  [[nodiscard]] bool GetFieldIsDBNull(int32_t ordinal) const;

  [[nodiscard]] bool GetFieldAsBoolean(int32_t ordinal) const;
  [[nodiscard]] uint8_t GetFieldAsByte(int32_t ordinal) const;
  [[nodiscard]] int16_t GetFieldAsInt16(int32_t ordinal) const;
  [[nodiscard]] int32_t GetFieldAsInt32(int32_t ordinal) const;
  [[nodiscard]] int64_t GetFieldAsInt64(int32_t ordinal) const;
  [[nodiscard]] float GetFieldAsFloat(int32_t ordinal) const;
  [[nodiscard]] double GetFieldAsDouble(int32_t ordinal) const;
  [[nodiscard]] std::u16string GetFieldAsDecimal(int32_t ordinal) const;
  [[nodiscard]] TDateTime GetFieldAsDateTime(int32_t ordinal) const;
  [[nodiscard]] int64_t GetFieldAsCharpTicks(int32_t ordinal) const;
  [[nodiscard]] TDateTime GetFieldAsUtcDateTime(int32_t ordinal) const;
  [[nodiscard]] int64_t GetFieldAsUtcCharpTicks(int32_t ordinal) const;
  [[nodiscard]] TZoned<TDateTime> GetFieldAsDateTimeOffset(int32_t ordinal) const;
  [[nodiscard]] TZoned<int64_t> GetFieldAsCharpTicksOffset(int32_t ordinal) const;
  [[nodiscard]] std::u16string GetFieldAsString(int32_t ordinal) const;
  [[nodiscard]] std::u16string GetFieldAsGuid(int32_t ordinal) const;
  [[nodiscard]] std::u16string GetFieldAsXML(int32_t ordinal) const;
  [[nodiscard]] TBytes GetFieldAsBytes(int32_t ordinal) const;
  [[nodiscard]] uint16_t GetFieldDBType(int32_t ordinal) const;

  // GetFieldAsString and GetFieldAsBytes without the copy, for the fetch loop.
  [[nodiscard]] TEngineText BorrowFieldAsString(int32_t ordinal) const;
  [[nodiscard]] TEngineBuffer BorrowFieldAsBytes(int32_t ordinal) const;
};

// Moves forward over the rows of a result.
class TAdoNetDataReaderApi : public TAdoNetHandle<&TEngineEntries::ReleaseDataReader>,
                             public std::enable_shared_from_this<TAdoNetDataReaderApi> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] int32_t GetDataReaderDepth() const;
  [[nodiscard]] int32_t GetDataReaderFieldCount() const;
  [[nodiscard]] bool GetDataReaderHasRows() const;
  [[nodiscard]] bool GetDataReaderIsClosed() const;
  [[nodiscard]] int32_t GetDataReaderRecordsAffected() const;
  [[nodiscard]] int32_t GetDataReaderVisibleFieldCount() const;
  [[nodiscard]] IAdoNetDataTable GetDataReaderSchemaTable() const;

  bool NextDataReaderResult();
  bool ReadDataReader();
  void CloseDataReader();

  // To be asked again after each ReadDataReader.
  [[nodiscard]] IAdoNetDataRecord CurrentDataReaderRecord();

 private:
  TAdoNetDataRecordApi flat_record_{Api(), Api()->IsFlat() ? GetHandle() : nullptr};
};

}  // namespace tazmir
