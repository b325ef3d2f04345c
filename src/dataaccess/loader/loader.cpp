/*
 * Guards the order in which cells reach a descendant and reads the table's columns from the
 * server. Prepare resets the counters; PutColumnData then checks each cell, opens a row when
 * needed and passes the cell on. A row is unwritten while last_row_ >= loaded_rows_, until
 * MarkRowsWritten catches up.
 */
#include "dataaccess/loader/loader.h"

#include <utility>

#include "dataaccess/provider/connection.h"
#include "dataaccess/recordset/record_set.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using P = TProperty<TCRLoader>;
constexpr P kProperties[] = {P::Stored<&TCRLoader::QuoteNames>(prQuoteNames),
                             P::Stored<&TCRLoader::ClearParamsAfterRow>(prClearParamsAfterRow)};

}  // namespace

void TCRLoader::CheckTableName() const {
  if (Trim(TableName).empty()) throw Exception("TableName must be defined");
}

std::unique_ptr<TCRRecordSet> TCRLoader::DescribeTable() const {
  CheckTableName();
  TAZMIR_CHECK(connection_ && connection_->Provider().RecordSetClass);
  auto record_set = connection_->Provider().RecordSetClass();
  record_set->SetConnection(connection_);
  record_set->SetTransaction(transaction_);
  record_set->SetProp(prFetchAll, true);
  // The condition is never true, so the result describes the columns but has no rows.
  record_set->SetSQL(
      Format("SELECT * FROM %s WHERE 1=0", connection_->GetSQLInfo().NormalizeName(TableName)));
  record_set->Open();
  return record_set;
}

void TCRLoader::CreateColumns() {
  // Comes before the clearing, so a failed query leaves Columns as they were.
  const auto table = DescribeTable();
  Columns.clear();
  for (const TFieldDesc* field : table->FieldDescs()) {
    if (!field->ReadOnly || !SkipReadOnlyFields) Columns.push_back(TCRLoaderColumn::Of(*field));
  }
}

void TCRLoader::ResolveColumnFieldNos() {
  const auto table = DescribeTable();
  for (TCRLoaderColumn& column : Columns) {
    const TFieldDesc* field = table->FindField(column.Name);
    // A position that is already set is kept, and a name the table lacks is passed over.
    if (field && column.ActualFieldNo < 0) column.ActualFieldNo = field->ActualFieldNo;
  }
}

void TCRLoader::Prepare() {
  CheckTableName();
  Reset();
  InternalPrepare();
}

void TCRLoader::Reset() {
  last_row_ = -1;
  loaded_rows_ = 0;
}

void TCRLoader::PutColumnData(int column, int row, const Variant& value) {
  if (column < 0 || std::cmp_greater_equal(column, Columns.size())) {
    throw Exception("Invalid column number");
  }
  // With last_row_ at 4, row 6 is new, and row 5 is accepted only while unwritten.
  const bool is_new_row = row == last_row_ + 2;
  if (!is_new_row && !(row == last_row_ + 1 && HasUnwrittenRow())) {
    throw Exception("Invalid row number");
  }
  if (!IsPutColumnDataAllowed()) {
    throw Exception("The PutColumnData method must be called from the OnPutData event only");
  }
  // Runs before last_row_ moves, so if it raises, the new row has not been counted.
  if (is_new_row) BeginRow();
  last_row_ = row - 1;
  DoPutColumnData(column, row, value);
}

void TCRLoader::DropLastRow() {
  // The same row number can then be filled again.
  if (HasUnwrittenRow()) --last_row_;
}

void TCRLoader::SetProp(int id, const Variant& value) {
  if (!TrySetProp(kProperties, *this, id, value)) RaiseInvalidProp("TCRLoader.SetProp", id);
}

Variant TCRLoader::GetProp(int id) const {
  if (auto value = TryGetProp(kProperties, *this, id)) return *value;
  RaiseInvalidProp("TCRLoader.GetProp", id);
}

}  // namespace tazmir
