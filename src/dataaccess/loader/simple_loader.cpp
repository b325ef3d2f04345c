/*
 * Loads rows by running one prepared INSERT once per row. InternalPrepare builds the statement and
 * adds an input parameter for each entry of Columns, in the same order, so a column's index is
 * also its parameter's index. Values go into those parameters, and FlushRow executes the statement
 * with them.
 */
#include "dataaccess/loader/simple_loader.h"

#include "runtime/format.h"

namespace tazmir {

TCRSimpleLoader::TCRSimpleLoader(std::unique_ptr<TCRCommand> command)
    : command_(std::move(command)) {
  command_->NoParsing = true;
}

void TCRSimpleLoader::InternalPrepare() {
  command_->Unprepare();
  command_->SetConnection(connection_);
  command_->SetTransaction(transaction_);

  const TSQLInfo& sql_info = command_->GetSQLInfo();
  std::string names;
  std::string markers;
  for (const TCRLoaderColumn& column : Columns) {
    // Columns a and b give the names "a,b" and the markers "?,?".
    const std::string_view separator = markers.empty() ? "" : ",";
    names.append(separator).append(sql_info.NormalizeName(column.Name, QuoteNames));
    markers.append(separator).append("?");

    TParamDesc& param = command_->AddParam();
    param.SetDataType(column.DataType);
    param.SetSize(static_cast<int>(column.Size));
    param.SetParamType(TParamDirection::pdInput);
  }
  command_->SetSQL(
      Format("INSERT INTO %s(%s) VALUES (%s)", sql_info.NormalizeName(TableName), names, markers));
  command_->Prepare();
}

// Parameters exist from InternalPrepare until Reset clears them.
bool TCRSimpleLoader::IsPutColumnDataAllowed() const { return !command_->Params().IsEmpty(); }

void TCRSimpleLoader::DoPutColumnData(int column, int, const Variant& value) {
  command_->Params().Items(column).SetValue(value);
}

void TCRSimpleLoader::FlushRow() {
  if (!HasUnwrittenRow()) return;
  // If this raises, the row stays unwritten and its values are not released.
  command_->Execute();
  MarkRowsWritten();
  ReleaseRowValues();
}

void TCRSimpleLoader::DropLastRow() {
  TCRLoader::DropLastRow();
  ReleaseRowValues();
}

void TCRSimpleLoader::ReleaseRowValues() {
  if (!ClearParamsAfterRow) return;
  for (const auto& param : command_->Params()) param->SetValue(Null);
}

void TCRSimpleLoader::Reset() {
  TCRLoader::Reset();
  command_->Params().Clear();
}

void TCRSimpleLoader::Finish() {
  command_->Unprepare();
  Reset();
}

}  // namespace tazmir
