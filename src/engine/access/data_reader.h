#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/host/data_reader_api.h"

namespace tazmir {

class TAdoNetMetaDataReader;

// Owns a reader of the engine and closes it in the end. Ordinals count from 0. Not thread-safe.
class TAdoNetDataReader {
 public:
  explicit TAdoNetDataReader(IAdoNetDataReader reader) : reader_(std::move(reader)) {}
  TAdoNetDataReader(const TAdoNetDataReader&) = delete;
  TAdoNetDataReader& operator=(const TAdoNetDataReader&) = delete;
  virtual ~TAdoNetDataReader();

  // Moves to the next row, and tells whether there is one.
  bool Read();

  // Unlike the destructor, it passes on what the engine reports.
  void Close();

  [[nodiscard]] int32_t GetFieldCount() { return GetReader().GetDataReaderFieldCount(); }
  [[nodiscard]] int32_t GetRecordsAffected() { return GetReader().GetDataReaderRecordsAffected(); }

  // One row for each column of the result.
  [[nodiscard]] std::unique_ptr<TAdoNetMetaDataReader> GetSchemaTable();

  // The current row, until the next Read.
  [[nodiscard]] const TAdoNetDataRecordApi& GetRecord();

  [[nodiscard]] bool IsDBNull(int32_t ordinal) { return GetRecord().GetFieldIsDBNull(ordinal); }
  // Whether there is such a column, which -1 is not, and it is not null.
  [[nodiscard]] bool HasValue(int32_t ordinal) { return ordinal >= 0 && !IsDBNull(ordinal); }

  [[nodiscard]] bool GetBoolean(int32_t ordinal) { return GetRecord().GetFieldAsBoolean(ordinal); }
  [[nodiscard]] int16_t GetInt16(int32_t ordinal) { return GetRecord().GetFieldAsInt16(ordinal); }
  [[nodiscard]] int32_t GetInt32(int32_t ordinal) { return GetRecord().GetFieldAsInt32(ordinal); }
  [[nodiscard]] int64_t GetInt64(int32_t ordinal) { return GetRecord().GetFieldAsInt64(ordinal); }
  // Empty unless HasValue.
  [[nodiscard]] std::string GetString(int32_t ordinal);

 protected:
  virtual TAdoNetDataReaderApi& GetReader() { return *reader_; }

  IAdoNetDataReader reader_;

 private:
  IAdoNetDataRecord record_;
  bool closed_ = false;
};

// Reads a table that the engine holds in memory: a schema table or a schema collection.
class TAdoNetMetaDataReader final : public TAdoNetDataReader {
 public:
  explicit TAdoNetMetaDataReader(IAdoNetDataTable table)
      : TAdoNetDataReader(nullptr), table_(std::move(table)) {}

  // -1 when the table has no such column.
  [[nodiscard]] int32_t GetColumnIndex(std::string_view name);
  [[nodiscard]] int32_t GetColumnIndex(std::u16string_view name);

  // Keeps the rows whose column matches a LIKE pattern. To be called before the first Read.
  void ApplyFilter(std::string_view column, std::string_view pattern);

 private:
  TAdoNetDataReaderApi& GetReader() override;
  TAdoNetColumnCollectionApi& GetColumns();

  IAdoNetDataTable table_;
  IAdoNetColumnCollection columns_;
};

}  // namespace tazmir
