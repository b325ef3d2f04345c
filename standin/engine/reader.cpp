#include "standin/engine/reader.h"

#include <utility>

#include "runtime/exception.h"
#include "runtime/utf.h"

namespace tazmir::standin {

TResult Run(const std::shared_ptr<TStatement>& statement, std::vector<TField> query_fields) {
  TResult result;
  std::vector<TRow>& rows = result.table.rows;
  for (TRow row; !result.more_rows && statement->Step(row);) {
    rows.push_back(std::move(row));
    if (statement->IsQuery()) result.more_rows = statement;
  }
  result.table.fields = statement->IsQuery()
                            ? std::move(query_fields)
                            : statement->Describe(rows.empty() ? TRow() : rows.front());
  result.records_affected = statement->RecordsAffected();
  return result;
}

TReader::TReader(TResult result, char decimal_separator)
    : result_(std::move(result)),
      decimal_separator_(decimal_separator),
      has_rows_(!result_.table.rows.empty()) {}

std::shared_ptr<TDataTable> TReader::GetDataReaderSchemaTable() {
  return std::make_shared<TDataTable>(MakeSchemaTable(result_.table.fields));
}

bool TReader::ReadDataReader() {
  if (closed_) throw Exception("The reader is closed");
  if (next_row_ < result_.table.rows.size()) {
    row_ = std::move(result_.table.rows[next_row_++]);
    return true;
  }
  ScopeExit at_end([&] { DropRows(); });
  if (!result_.more_rows || !result_.more_rows->Step(row_)) return false;
  at_end.Dismiss();
  return true;
}

bool TReader::NextDataReaderResult() {
  DropRows();
  return false;
}

void TReader::CloseDataReader() {
  DropRows();
  closed_ = true;
}

char16_t TReader::GetFieldAsChar(int32_t i) {
  const std::u16string text = ToUtf16(GetFieldAsString(i));
  if (text.size() != 1) throw EConvertError("The value cannot be read as a character");
  return text.front();
}

const TField& TReader::Field(int32_t ordinal) {
  CheckListIndex(ordinal, result_.table.fields.size());
  return result_.table.fields[ordinal];
}

void TReader::RaiseNoValue(int32_t ordinal) {
  if (row_.empty()) throw Exception("There is no current row");
  RaiseListIndexError(ordinal);
}

void TReader::DropRows() {
  row_.clear();
  result_.table.rows.clear();
  if (const auto statement = std::move(result_.more_rows)) statement->Reset();
}

}  // namespace tazmir::standin
