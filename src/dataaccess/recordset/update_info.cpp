/*
 * Determines the updating table of a record set and, from it, the key, identity and data fields,
 * and caches the answers. The getters lead to PrepareUpdateInfo, which picks the table, binds the
 * fields to tables and then looks for the identity field. That order matters, as the last step
 * compares the tables that the binding set. Tables are compared by address, so a field's TableInfo
 * must point into the list that tables_ holds. Detection goes through record_set_, whose hooks may
 * call back into the methods here.
 */
#include "dataaccess/recordset/update_info.h"

#include "dataaccess/recordset/record_set.h"
#include "runtime/format.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

std::string NextFieldName(std::string_view& names, const TSQLInfo& sql_info) {
  return sql_info.NormalizeName(NextListItem(names), /*quote_names=*/false, /*unquoted=*/true);
}

}  // namespace

void TUpdateInfo::SetKeyFields(std::string_view names) {
  key_fields_ = names;
  // The tables and the identity field do not depend on these names, so only the key answers go.
  key_fields_cache_ = {};
}

void TUpdateInfo::SetUpdatingTable(std::string_view name) {
  updating_table_ = name;
  ForgetAnswers();
  // On an open record set a wrong name thus raises here, and not at some later getter.
  if (record_set_.Active()) PrepareUpdateInfo();
}

void TUpdateInfo::Reset() {
  ForgetAnswers();
  updating_table_added_ = false;
  // A clone that shares the list keeps it as it was, and this object goes on with a new one.
  if (tables_.use_count() > 1) tables_ = std::make_shared<TCRTablesInfo>();
  tables_->Clear();
}

void TUpdateInfo::ShareTables(const TUpdateInfo& source) {
  ForgetAnswers();
  tables_ = source.tables_;
  updating_table_ = source.updating_table_;
}

// Drops the pointers to field descriptions along with the flag. The tables and the configured
// names stay, so the next getter can work everything out again.
void TUpdateInfo::ForgetAnswers() {
  prepared_ = false;
  updating_table_index_.reset();
  identity_field_ = nullptr;
  key_fields_cache_ = {};
  data_fields_cache_ = {};
}

void TUpdateInfo::PrepareUpdateInfo() {
  if (prepared_) return;
  prepared_ = true;  // Already, for the steps use the getters.
  // If a step throws, prepared_ goes back to false, and the next getter tries again instead of
  // using half an answer.
  ScopeExit undo([this] { ForgetAnswers(); });
  FindUpdatingTable();
  if (!record_set_.IsClone()) AnalyseTablesInfo(/*may_ask_provider=*/true);
  record_set_.DetectIdentityField();
  undo.Dismiss();
}

void TUpdateInfo::FindUpdatingTable() {
  const std::string name = record_set_.GetSQLInfo().NormalizeName(updating_table_);
  if (updating_table_added_) {
    // Entry 0 was made from an earlier name, so a changed name replaces it in place.
    tables_->Items(0).TableName = name;
  } else if (tables_->Count() == 0 && !name.empty()) {
    tables_->Add(name);
    updating_table_added_ = true;
  }

  if (name.empty()) {
    if (tables_->Count() > 0 && !updating_table_added_) updating_table_index_ = 0;
    return;
  }
  // A match by name wins over one by alias; the record set is asked last.
  auto index = tables_->IndexByName(name);
  if (!index) index = tables_->IndexByAlias(name);
  if (!index) index = record_set_.FindTableInfoBySimpleName(name);
  if (!index) throw Exception(Format("Wrong UpdatingTable value - table %s is unknown", name));
  updating_table_index_ = index;
}

void TUpdateInfo::AnalyseTablesInfo(bool may_ask_provider) {
  // BindFieldsToTables may reach for table 0, so an empty list must not get there.
  if (record_set_.SkipTablesAnalysis() || tables_->Count() == 0) return;
  const TSQLInfo& sql_info = record_set_.GetSQLInfo();
  TSelectAnalysis analysis =
      AnalyseSelect(record_set_.GetCommand().FinalSQL(), *tables_, updating_table_added_, sql_info);
  // With both options off, open columns count as settled, and the id of SELECT id FROM a, b is
  // bound to a. With one on, no table is guessed for it.
  analysis.Unresolved = analysis.Unresolved && (FieldsOrigin || FieldOriginLevel != 0);
  // Must come before the binding, which leaves a TableInfo that is already set alone unless the
  // column's own prefix names a table.
  if (may_ask_provider && (analysis.Unresolved || DefaultValues)) {
    record_set_.RequestFieldsInfo(analysis.Tables, analysis.Columns);
  }
  BindFieldsToTables(record_set_.FieldDescs(), *tables_, analysis, sql_info);
}

std::optional<size_t> TUpdateInfo::UpdatingTableIndex() {
  PrepareUpdateInfo();
  return updating_table_index_;
}

const TCRTableInfo* TUpdateInfo::GetUpdatingTableInfo() {
  const auto index = UpdatingTableIndex();
  return index ? &tables_->Items(*index) : nullptr;
}

void TUpdateInfo::DetectIdentityField() {
  identity_field_ = nullptr;
  const TCRTableInfo* table = GetUpdatingTableInfo();
  if (!table) return;
  for (TFieldDesc* field : record_set_.FieldDescs()) {
    if (IsDataField(*field) && field->IsAutoIncrement && AsCRField(*field).TableInfo == table) {
      identity_field_ = &AsCRField(*field);
      return;
    }
  }
}

TFieldDescArray TUpdateInfo::GetKeyFieldDescs(bool all_key_fields) {
  PrepareUpdateInfo();
  all_key_fields = all_key_fields && record_set_.CanUseAllKeyFields();
  // An empty answer is cached too, so a table without keys is not looked up at each call. A name
  // in KeyFields that raises leaves nothing cached.
  auto& answer = key_fields_cache_[all_key_fields];
  if (answer) return *answer;
  if (!key_fields_.empty()) {
    answer = GetFieldDescsByNames(key_fields_, /*raise_not_found=*/true);
  } else if (identity_field_) {
    answer = TFieldDescArray{identity_field_};
  } else {
    answer = record_set_.DetectKeyFieldDescs(all_key_fields);
  }
  return *answer;
}

TFieldDescArray TUpdateInfo::DetectKeyFieldDescs() {
  const TCRTableInfo* table = GetUpdatingTableInfo();
  if (!table || !OnGetDBKeyList) return {};
  // A key column for which the record set has no field is passed over.
  return GetFieldDescsByNames(OnGetDBKeyList(table->TableName, {}), /*raise_not_found=*/false);
}

TFieldDescArray TUpdateInfo::GetDataFieldDescs(bool all_fields, bool include_read_only) {
  PrepareUpdateInfo();
  auto& answer = data_fields_cache_[all_fields][include_read_only];
  if (!answer) answer = record_set_.DetectDataFieldDescs(all_fields, include_read_only);
  return *answer;
}

// A structured field is listed once, when it or one of its children can be written.
TFieldDescArray TUpdateInfo::DetectDataFieldDescs(bool all_fields, bool include_read_only) {
  TFieldDescArray found;
  // If a root is not writable but two of its children are, the first child adds the root, and the
  // second finds it at the end of `found` and is skipped. Looking only at the end is enough
  // because the fields of one root are adjacent.
  TFieldDesc* root = nullptr;
  for (TFieldDesc* field : record_set_.FieldDescs()) {
    if (!field->HasParent()) root = field;  // Its children follow it.
    const bool writable = field->Updateable || (field == root && field->DataType() == dtReference);
    if (!root || !writable || (!found.empty() && found.back() == root)) continue;
    if (IsData(*root, all_fields, include_read_only)) found.push_back(&AsCRField(*root));
  }
  return found;
}

bool TUpdateInfo::IsData(const TFieldDesc& field, bool all_fields, bool include_read_only) {
  const TCRTableInfo* table = AsCRField(field).TableInfo;
  if (!IsDataField(field)) return false;
  // A field without a table is refused even when there is no updating table and both pointers are
  // null.
  if (!all_fields && (!table || table != GetUpdatingTableInfo())) return false;
  // This also lets the identity field in, whatever the record set says of it.
  if (include_read_only) return true;
  return !field.ReadOnly && (&field != identity_field_ || record_set_.IdentityFieldIsData());
}

TFieldDescArray TUpdateInfo::GetFieldDescsByNames(std::string_view names,
                                                  bool raise_not_found) const {
  TFieldDescArray found;
  while (!names.empty()) {
    const std::string name = NextFieldName(names, record_set_.GetSQLInfo());
    // Blank items, as in a;;b, are dropped. The order of the names is kept, and so are repeats.
    if (name.empty() || (!raise_not_found && !record_set_.FindField(name))) continue;
    found.push_back(&AsCRField(record_set_.FieldByName(name)));
  }
  return found;
}

TCRFieldDesc* TUpdateInfo::FirstKeyField() const {
  if (key_fields_.empty()) return nullptr;
  std::string_view names = key_fields_;
  TFieldDesc* field = record_set_.FindField(NextFieldName(names, record_set_.GetSQLInfo()));
  return field ? &AsCRField(*field) : nullptr;
}

void TUpdateInfo::ApplyFieldsReadOnly() {
  // Outside a clone this runs the whole preparation, and so may raise for an unknown updating
  // table.
  const TCRTableInfo* table = record_set_.IsClone() ? nullptr : GetUpdatingTableInfo();
  for (TFieldDesc* field : record_set_.FieldDescs()) {
    AsCRField(*field).ApplyReadOnly(SetFieldsReadOnly, table);
  }
}

}  // namespace tazmir
