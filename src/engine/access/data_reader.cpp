/*
 * Reads rows from an engine's reader and keeps the current record until the reader moves on. Calls
 * go through the virtual GetReader, so a metadata reader can hold just a table at first and create
 * its reader on first use. A filter on that table therefore has to come earlier.
 */
#include "engine/access/data_reader.h"

#include <utility>

#include "engine/host/data_table_api.h"
#include "runtime/utf.h"

namespace tazmir {

TAdoNetDataReader::~TAdoNetDataReader() {
  try {
    Close();
  } catch (const std::exception&) {
    // Whoever needs to know has called Close before.
  }
}

bool TAdoNetDataReader::Read() {
  // Dropped first, so that GetRecord fetches the new row instead of the old one.
  record_.reset();
  return GetReader().ReadDataReader();
}

void TAdoNetDataReader::Close() {
  // closed_ is set before the engine is called, so a close that throws is not tried again by the
  // destructor. reader_ is still null in a metadata reader that was never read.
  if (reader_ && !std::exchange(closed_, true)) reader_->CloseDataReader();
}

std::unique_ptr<TAdoNetMetaDataReader> TAdoNetDataReader::GetSchemaTable() {
  return std::make_unique<TAdoNetMetaDataReader>(GetReader().GetDataReaderSchemaTable());
}

const TAdoNetDataRecordApi& TAdoNetDataReader::GetRecord() {
  if (!record_) record_ = GetReader().CurrentDataReaderRecord();
  return *record_;
}

std::string TAdoNetDataReader::GetString(int32_t ordinal) {
  return HasValue(ordinal) ? ToUtf8(GetRecord().BorrowFieldAsString(ordinal).Get()) : "";
}

int32_t TAdoNetMetaDataReader::GetColumnIndex(std::string_view name) {
  return GetColumnIndex(ToUtf16(name));
}

int32_t TAdoNetMetaDataReader::GetColumnIndex(std::u16string_view name) {
  return GetColumns().IndexOfColumnName(name);
}

void TAdoNetMetaDataReader::ApplyFilter(std::string_view column, std::string_view pattern) {
  table_->ApplyDataTableFilter(ToUtf16(column), ToUtf16(pattern));
}

TAdoNetDataReaderApi& TAdoNetMetaDataReader::GetReader() {
  if (!reader_) reader_ = table_->CreateDataTableReader();
  return *reader_;
}

TAdoNetColumnCollectionApi& TAdoNetMetaDataReader::GetColumns() {
  if (!columns_) columns_ = table_->GetDataTableColumns();
  return *columns_;
}

}  // namespace tazmir
