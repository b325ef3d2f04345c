#include "engine/host/data_reader_api.h"

#include "engine/host/call.h"
#include "engine/host/data_table_api.h"

namespace tazmir {

std::u16string TAdoNetDataRecordApi::GetFieldName(int32_t ordinal) const {
  return Call<std::u16string>(&TEngineEntries::GetFieldName, ordinal);
}

int32_t TAdoNetDataRecordApi::GetFieldOrdinal(std::u16string_view name) const {
  return Call<int32_t>(&TEngineEntries::GetFieldOrdinal, name);
}

bool TAdoNetDataRecordApi::GetFieldIsDBNull(int32_t ordinal) const {
  return Call<bool>(&TEngineEntries::GetFieldIsDBNull, ordinal);
}

bool TAdoNetDataRecordApi::GetFieldAsBoolean(int32_t ordinal) const {
  return Call<bool>(&TEngineEntries::GetFieldAsBoolean, ordinal);
}

uint8_t TAdoNetDataRecordApi::GetFieldAsByte(int32_t ordinal) const {
  return Call<uint8_t>(&TEngineEntries::GetFieldAsByte, ordinal);
}

int16_t TAdoNetDataRecordApi::GetFieldAsInt16(int32_t ordinal) const {
  return Call<int16_t>(&TEngineEntries::GetFieldAsInt16, ordinal);
}

int32_t TAdoNetDataRecordApi::GetFieldAsInt32(int32_t ordinal) const {
  return Call<int32_t>(&TEngineEntries::GetFieldAsInt32, ordinal);
}

int64_t TAdoNetDataRecordApi::GetFieldAsInt64(int32_t ordinal) const {
  return Call<int64_t>(&TEngineEntries::GetFieldAsInt64, ordinal);
}

float TAdoNetDataRecordApi::GetFieldAsFloat(int32_t ordinal) const {
  return Call<float>(&TEngineEntries::GetFieldAsFloat, ordinal);
}

double TAdoNetDataRecordApi::GetFieldAsDouble(int32_t ordinal) const {
  return Call<double>(&TEngineEntries::GetFieldAsDouble, ordinal);
}

std::u16string TAdoNetDataRecordApi::GetFieldAsDecimal(int32_t ordinal) const {
  return Call<std::u16string>(&TEngineEntries::GetFieldAsDecimal, ordinal);
}

TDateTime TAdoNetDataRecordApi::GetFieldAsDateTime(int32_t ordinal) const {
  return Call<TDateTime>(&TEngineEntries::GetFieldAsDateTime, ordinal);
}

int64_t TAdoNetDataRecordApi::GetFieldAsCharpTicks(int32_t ordinal) const {
  return Call<int64_t>(&TEngineEntries::GetFieldAsCharpTicks, ordinal);
}

TDateTime TAdoNetDataRecordApi::GetFieldAsUtcDateTime(int32_t ordinal) const {
  return Call<TDateTime>(&TEngineEntries::GetFieldAsUtcDateTime, ordinal);
}

int64_t TAdoNetDataRecordApi::GetFieldAsUtcCharpTicks(int32_t ordinal) const {
  return Call<int64_t>(&TEngineEntries::GetFieldAsUtcCharpTicks, ordinal);
}

TZoned<TDateTime> TAdoNetDataRecordApi::GetFieldAsDateTimeOffset(int32_t ordinal) const {
  return Call<TZoned<TDateTime>>(&TEngineEntries::GetFieldAsDateTimeOffset, ordinal);
}

TZoned<int64_t> TAdoNetDataRecordApi::GetFieldAsCharpTicksOffset(int32_t ordinal) const {
  return Call<TZoned<int64_t>>(&TEngineEntries::GetFieldAsCharpTicksOffset, ordinal);
}

std::u16string TAdoNetDataRecordApi::GetFieldAsString(int32_t ordinal) const {
  return Call<std::u16string>(&TEngineEntries::GetFieldAsString, ordinal);
}

std::u16string TAdoNetDataRecordApi::GetFieldAsGuid(int32_t ordinal) const {
  return Call<std::u16string>(&TEngineEntries::GetFieldAsGuid, ordinal);
}

std::u16string TAdoNetDataRecordApi::GetFieldAsXML(int32_t ordinal) const {
  return Call<std::u16string>(&TEngineEntries::GetFieldAsXML, ordinal);
}

TBytes TAdoNetDataRecordApi::GetFieldAsBytes(int32_t ordinal) const {
  return Call<TBytes>(&TEngineEntries::GetFieldAsBytes, ordinal);
}

uint16_t TAdoNetDataRecordApi::GetFieldDBType(int32_t ordinal) const {
  return Call<uint16_t>(&TEngineEntries::GetFieldDBType, ordinal);
}

TEngineText TAdoNetDataRecordApi::BorrowFieldAsString(int32_t ordinal) const {
  return Call<TEngineText>(&TEngineEntries::GetFieldAsString, ordinal);
}

TEngineBuffer TAdoNetDataRecordApi::BorrowFieldAsBytes(int32_t ordinal) const {
  return Call<TEngineBuffer>(&TEngineEntries::GetFieldAsBytes, ordinal);
}

int32_t TAdoNetDataReaderApi::GetDataReaderDepth() const {
  return Call<int32_t>(&TEngineEntries::GetDataReaderDepth);
}

int32_t TAdoNetDataReaderApi::GetDataReaderFieldCount() const {
  return Call<int32_t>(&TEngineEntries::GetDataReaderFieldCount);
}

bool TAdoNetDataReaderApi::GetDataReaderHasRows() const {
  return Call<bool>(&TEngineEntries::GetDataReaderHasRows);
}

bool TAdoNetDataReaderApi::GetDataReaderIsClosed() const {
  return Call<bool>(&TEngineEntries::GetDataReaderIsClosed);
}

int32_t TAdoNetDataReaderApi::GetDataReaderRecordsAffected() const {
  return Call<int32_t>(&TEngineEntries::GetDataReaderRecordsAffected);
}

int32_t TAdoNetDataReaderApi::GetDataReaderVisibleFieldCount() const {
  return Call<int32_t>(&TEngineEntries::GetDataReaderVisibleFieldCount);
}

IAdoNetDataTable TAdoNetDataReaderApi::GetDataReaderSchemaTable() const {
  return Required(Call<IAdoNetDataTable>(&TEngineEntries::GetDataReaderSchemaTable));
}

bool TAdoNetDataReaderApi::NextDataReaderResult() {
  return Call<bool>(&TEngineEntries::NextDataReaderResult);
}

bool TAdoNetDataReaderApi::ReadDataReader() { return Call<bool>(&TEngineEntries::ReadDataReader); }

void TAdoNetDataReaderApi::CloseDataReader() { Call(&TEngineEntries::CloseDataReader); }

IAdoNetDataRecord TAdoNetDataReaderApi::CurrentDataReaderRecord() {
  if (Api()->IsFlat()) return {shared_from_this(), &flat_record_};
  return Required(Call<IAdoNetDataRecord>(&TEngineEntries::CurrentDataReaderRecord));
}

}  // namespace tazmir
