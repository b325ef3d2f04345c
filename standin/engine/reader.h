#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "standin/engine/data_table.h"
#include "standin/engine/moment.h"
#include "standin/engine/statement.h"

namespace tazmir::standin {

// What a run has given so far.
struct TResult {
  TDataTable table;
  std::shared_ptr<TStatement> more_rows;  // Null when the table holds them all.
  int32_t records_affected = -1;
};

// Runs a statement whose parameters are bound. A query runs to its first row and keeps the fields
// that it was described with before it ran, so that they cannot depend on its rows. Any other
// statement runs to its end, and its rows describe its fields.
[[nodiscard]] TResult Run(const std::shared_ptr<TStatement>& statement,
                          std::vector<TField> query_fields);

// Reads a result, and is its own current record. It holds a copy of the current row, so that
// reading a field takes no lock.
class TReader {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetDataReader;

  explicit TReader(TResult result, char decimal_separator = '.');
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;
  ~TReader() { DropRows(); }

  int32_t GetDataReaderDepth() { return 0; }
  int32_t GetDataReaderFieldCount() { return static_cast<int32_t>(result_.table.fields.size()); }
  int32_t GetDataReaderVisibleFieldCount() { return GetDataReaderFieldCount(); }
  bool GetDataReaderHasRows() { return has_rows_; }
  bool GetDataReaderIsClosed() { return closed_; }
  int32_t GetDataReaderRecordsAffected() { return result_.records_affected; }
  std::shared_ptr<TDataTable> GetDataReaderSchemaTable();

  bool ReadDataReader();
  bool NextDataReaderResult();
  void CloseDataReader();

  std::string_view GetFieldName(int32_t i) { return Field(i).name; }
  int32_t GetFieldOrdinal(std::string name) { return RequireField(result_.table.fields, name); }
  uint16_t GetFieldDBType(int32_t i) { return static_cast<uint16_t>(Field(i).type.db_type); }

  bool GetFieldIsDBNull(int32_t i) { return At(i).IsNull(); }
  bool GetFieldAsBoolean(int32_t i) { return At(i).AsBoolean(); }
  uint8_t GetFieldAsByte(int32_t i) { return At(i).AsInteger<uint8_t>(); }
  int16_t GetFieldAsInt16(int32_t i) { return At(i).AsInteger<int16_t>(); }
  int32_t GetFieldAsInt32(int32_t i) { return At(i).AsInteger<int32_t>(); }
  int64_t GetFieldAsInt64(int32_t i) { return At(i).AsInteger<int64_t>(); }
  float GetFieldAsFloat(int32_t i) { return At(i).AsFloat(); }
  double GetFieldAsDouble(int32_t i) { return At(i).AsDouble(); }
  std::string GetFieldAsDecimal(int32_t i) { return At(i).AsDecimal(decimal_separator_); }
  double GetFieldAsDateTime(int32_t i) { return At(i).AsMomentInDays().local; }
  int64_t GetFieldAsCharpTicks(int32_t i) { return At(i).AsMoment().local; }
  double GetFieldAsUtcDateTime(int32_t i) { return TicksToDays(GetFieldAsUtcCharpTicks(i)); }
  int64_t GetFieldAsUtcCharpTicks(int32_t i) { return UtcTicks(At(i).AsMoment()); }
  TZoned<double> GetFieldAsDateTimeOffset(int32_t i) { return At(i).AsMomentInDays(); }
  TZoned<int64_t> GetFieldAsCharpTicksOffset(int32_t i) { return At(i).AsMoment(); }
  char16_t GetFieldAsChar(int32_t i);
  std::string_view GetFieldAsString(int32_t i) { return At(i).AsText(scratch_); }
  std::string_view GetFieldAsGuid(int32_t i) { return GetFieldAsString(i); }
  std::string_view GetFieldAsXML(int32_t i) { return GetFieldAsString(i); }
  ByteView GetFieldAsBytes(int32_t i) { return At(i).AsBytes(); }

 private:
  const TField& Field(int32_t ordinal);
  const TValue& At(int32_t ordinal) {
    if (static_cast<size_t>(ordinal) >= row_.size()) [[unlikely]]
      RaiseNoValue(ordinal);
    return row_[ordinal];
  }
  [[noreturn]] void RaiseNoValue(int32_t ordinal);
  void DropRows();

  TResult result_;
  size_t next_row_ = 0;  // In the result's table.
  TRow row_;             // Empty unless there is a current row.
  std::string scratch_;
  char decimal_separator_;
  bool has_rows_;
  bool closed_ = false;
};

}  // namespace tazmir::standin
