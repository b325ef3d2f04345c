/*
 * Describes the result of an engine command as fields, and copies its rows into the record set's
 * blocks. Preparing opens a schema reader, DescribeResult turns that reader's schema table into
 * fields tied to table entries, and FetchBlock reads rows through column readers planned from
 * those fields. The command's cursor state links the steps: inactive means that nothing is open to
 * describe, csFetched that no further block is to be read.
 */
#include "engine/access/record_set.h"

#include <utility>

#include "engine/access/column_reader.h"
#include "engine/access/connection.h"
#include "engine/access/schema_table.h"
#include "engine/host/errors.h"
#include "runtime/utility.h"

namespace tazmir {

using enum TCursorState;

TAdoNetRecordSet::TAdoNetRecordSet(std::unique_ptr<TAdoNetCommand> command)
    : TCRRecordSet(std::move(command)) {
  // Asks for the connection only when called, so the command may get or change it after
  // construction.
  UpdateInfo().OnGetDBKeyList = [this](const std::string& table, const std::string& /*index*/) {
    return GetAdoNetCommand().GetAdoNetConnection().GetKeyColumns(table);
  };
}

// Closes here, because virtual calls made from the base destructor would no longer reach this
// class's InternalClose.
TAdoNetRecordSet::~TAdoNetRecordSet() { CloseQuietly(); }

void TAdoNetRecordSet::InternalPrepare() {
  TCRRecordSet::InternalPrepare();
  if (!ReturnsCursor()) return;
  // If the engine fails to describe the query, the state goes back to inactive; otherwise
  // CreateFieldDescs would go straight to DescribeResult.
  ScopeExit undo([this] { GetAdoNetCommand().SetCursorState(csInactive); });
  GetAdoNetCommand().GetSchemaReader();
  undo.Dismiss();
}

void TAdoNetRecordSet::InternalClose() {
  TCRRecordSet::InternalClose();
  Prepared() ? GetCommand().CloseCursor() : InternalUnPrepare();
}

void TAdoNetRecordSet::SetToEnd() {
  FetchAll();
  TCRRecordSet::SetToEnd();
}

// Describing

void TAdoNetRecordSet::CreateFieldDescs() {
  TAdoNetCommand& command = GetAdoNetCommand();
  if (command.GetCursorState() != csInactive) return DescribeResult();

  // Returns the command to inactive, after an exception too. A ctStatement command is not prepared
  // here; if it has no reader, DescribeResult raises.
  const ScopeExit unprepare([&] { command.SetCursorState(csInactive); });
  if (command.CommandType != TCommandType::ctStatement) InternalPrepare();
  DescribeResult();
}

void TAdoNetRecordSet::DescribeResult() {
  TAdoNetDataReader* reader = GetAdoNetCommand().Reader();
  if (!ReturnsCursor() || !reader) throw EAdoNetError(0, "SQL statement doesn't return rows");

  // Comes before the loop, so that AddTableInfo can match columns to the tables that the statement
  // names instead of listing them again.
  GetSQLInfo().ParseTablesInfo(GetCommand().FinalSQL(), TablesInfo());
  const TSchemaColumn* previous = nullptr;
  const TCRTableInfo* previous_table = nullptr;
  for (const TSchemaColumn& column : ReadSchemaTable(*reader)) {
    std::unique_ptr<TFieldDesc> field = CreateFieldDesc();
    field->FieldNo = field->ActualFieldNo = static_cast<int>(FieldDescs().Count()) + 1;
    // The columns of one table mostly come together, and share its entry.
    const bool is_same_table = previous && !column.BaseTableName.empty() &&
                               column.BaseTableName == previous->BaseTableName &&
                               column.BaseSchemaName == previous->BaseSchemaName;
    // For the columns a.x, a.y, an expression and a.z, AddTableInfo runs for all but a.y: the
    // expression has no table name and breaks the run, and a.z then finds its entry by name.
    previous_table = is_same_table ? previous_table : AddTableInfo(column);
    previous = &column;
    AsCRField(*field).TableInfo = previous_table;
    FillFieldDesc(AsCRField(*field), column);
    FieldDescs().Add(std::move(field));
  }
}

void TAdoNetRecordSet::FillFieldDesc(TCRFieldDesc& field, const TSchemaColumn& column) {
  field.Name = column.ColumnName;
  field.ActualName = column.BaseColumnName;
  field.Required = column.Required;
  field.IsKey = column.IsKey;
  field.IsAutoIncrement = column.IsAutoIncrement;
  field.ReadOnly = column.IsReadOnly;
  field.Hidden = column.IsHidden;
  field.DBType = column.Type.DBType;
  field.DBLength = column.Type.DBLength;
  field.DBScale = column.Type.DBScale;

  // The lookup needs the name and the engine's type, so those are set first. A matching rule's
  // data type is handed on to GetFieldTypeInfo.
  const TFetchConverter* mapped =
      GetMappedFetchConverter(field.Name, field.DBType, field.DBLength, field.DBScale);
  const TFieldTypeInfo type = GetFieldTypeInfo(
      column.Type, TypingOptions(), mapped ? std::optional(mapped->DataType) : std::nullopt);
  field.Describe(type.DataType, type.Length);
  field.SubDataType = type.SubDataType;
  field.Scale = type.Scale;
  field.Fixed = type.Fixed;
  // GUID text is plain ASCII, one byte for each character, and needs no extra room.
  if (IsAnsiStringType(type.DataType) && type.SubDataType != dtGuid) field.ReserveUtf8();
}

TTypingOptions TAdoNetRecordSet::TypingOptions() const {
  const TAdoNetCommand& command = GetAdoNetCommand();
  const TCRConnection& connection = command.GetAdoNetConnection();
  return {.LongStrings = LongStrings(),
          .InlineStrings = InlineStrings(),
          .DecimalsAsBCD = command.DecimalsAsBCD || connection.DecimalsAsBCD,
          .DecimalsAsFmtBCD = command.DecimalsAsFmtBCD || connection.DecimalsAsFmtBCD};
}

// A computed column has no table, and leaves a nameless entry in the list.
const TCRTableInfo* TAdoNetRecordSet::AddTableInfo(const TSchemaColumn& column) {
  if (column.BaseTableName.empty()) {
    TablesInfo().Add();
    return nullptr;
  }
  const std::string table = GetSQLInfo().NormalizeName(column.BaseTableName);
  const std::string schema =
      column.BaseSchemaName.empty() ? "" : GetSQLInfo().NormalizeName(column.BaseSchemaName);
  if (const TCRTableInfo* known = FindTableInfo(schema, table)) return known;
  return &TablesInfo().Add(schema.empty() ? table : schema + "." + table);
}

// The statement may have written the name in any of these ways.
const TCRTableInfo* TAdoNetRecordSet::FindTableInfo(const std::string& schema,
                                                    const std::string& table) const {
  // Qualified spellings go first, so if the list has both s.t and a bare t, a column of schema s
  // gets s.t. With double quotes the order is "s"."t", s."t", s.t, "t", t.
  const std::string quoted_table = GetSQLInfo().Quote(table);
  std::vector<std::string> names;
  if (!schema.empty()) {
    names = {GetSQLInfo().Quote(schema) + "." + quoted_table, schema + "." + quoted_table,
             schema + "." + table};
  }
  names.insert(names.end(), {quoted_table, table});

  for (const std::string& name : names) {
    if (const TCRTableInfo* info = TablesInfo().FindByName(name)) return info;
  }
  return nullptr;
}

TFieldDescArray TAdoNetRecordSet::DetectKeyFieldDescs(bool all_key_fields) {
  TFieldDescArray keys;
  // Only keys of the table being updated count, not those of a joined one. Without any, the base
  // class decides.
  if (const TCRTableInfo* table = UpdateInfo().GetUpdatingTableInfo()) {
    for (TFieldDesc* field : FieldDescs()) {
      if (field->IsKey && AsCRField(*field).TableInfo == table) keys.push_back(&AsCRField(*field));
    }
  }
  return keys.empty() ? TCRRecordSet::DetectKeyFieldDescs(all_key_fields) : keys;
}

// Fetching

// Made for each block, because smart fetch moves the fields to other columns between two.
void TAdoNetRecordSet::PlanFetch() {
  column_readers_.clear();
  for (const TFieldDesc* field : FieldDescs()) {
    if (IsDataField(*field) && field->ActualFieldNo > 0) column_readers_.emplace_back(*field);
  }
}

size_t TAdoNetRecordSet::FetchBlock(TBlockHeader& block, bool /*fetch_back*/) {
  TAdoNetDataReader* reader = GetAdoNetCommand().Reader();
  TAZMIR_CHECK(reader);
  PlanFetch();

  TStringHeap& heap = StringHeap();
  size_t count = 0;
  // The count is tested before Read(), which would otherwise move past a row that a full block has
  // no place for.
  for (; count < block.ItemCount && reader->Read(); ++count) {
    const TRecordView record = block.Item(count).Record();
    CreateComplexFields(record, /*with_blobs=*/true);
    const TAdoNetDataRecordApi& row = reader->GetRecord();
    for (const TColumnReader& column : column_readers_) column.ReadFieldValue(row, record, heap);
  }
  // A short block means that the reader has ended. With 50 rows and blocks of 25 the second block
  // is full, so only a third, empty one sets csFetched. In the sfDataByKey state one block is
  // enough, however full.
  if (count < block.ItemCount || SmartFetch().State() == TSmartFetchState::sfDataByKey) {
    GetCommand().SetCursorState(csFetched);
  }
  return count;
}

}  // namespace tazmir
