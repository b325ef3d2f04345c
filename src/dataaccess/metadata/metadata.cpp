#include "dataaccess/metadata/metadata.h"

#include <algorithm>
#include <set>

#include "foundation/text/strings.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

struct TListedKind {
  std::string_view name;
  std::string_view restrictions;
};

constexpr TListedKind kListedKinds[] = {
    {"Columns", "TABLE_CATALOG TABLE_SCHEMA TABLE_NAME COLUMN_NAME"},
    {"ConstraintColumns", "TABLE_CATALOG TABLE_SCHEMA TABLE_NAME CONSTRAINT_NAME COLUMN_NAME"},
    {"Constraints", "TABLE_CATALOG TABLE_SCHEMA TABLE_NAME CONSTRAINT_NAME CONSTRAINT_TYPE"},
    {"IndexColumns", "TABLE_CATALOG TABLE_SCHEMA TABLE_NAME INDEX_NAME"},
    {"Indexes", "TABLE_CATALOG TABLE_SCHEMA TABLE_NAME INDEX_NAME"},
    {"MetaDataKinds", ""},
    {"ProcedureParameters", "PROCEDURE_CATALOG PROCEDURE_SCHEMA PROCEDURE_NAME PARAMETER_NAME"},
    {"Procedures", "PROCEDURE_CATALOG PROCEDURE_SCHEMA PROCEDURE_NAME PROCEDURE_TYPE"},
    {"Restrictions", "METADATA_NAME"},
    {"Tables", "TABLE_CATALOG TABLE_SCHEMA TABLE_NAME TABLE_TYPE"},
};

std::string NormalizeKind(std::string_view kind) { return LowerCase(Trim(kind)); }

std::set<std::string> UpperCaseNames(std::string_view text) {
  std::set<std::string> names;
  for (const std::string_view piece : SplitByDelimiters(text, ",")) {
    if (!Trim(piece).empty()) names.insert(UnicodeUpperCase(Trim(piece)));
  }
  return names;
}

}  // namespace

TCRMetaData::TCRMetaData(std::unique_ptr<TCRRecordSet> record_set)
    : record_set_(std::move(record_set)) {
  mem_data_.SetAutoInitFields(false);
  record_set_->MapRules().Enabled = false;
  record_set_->SetProp(prFetchAll, true);
  record_set_->SetProp(prInlineStrings, false);
}

TData& TCRMetaData::QueryMetaData(TCRConnection* connection, TCRTransaction* transaction,
                                  std::string_view kind, const TRestrictions& restrictions) {
  mem_data_helper_.FreeBuffer();
  record_set_helper_.FreeBuffer();
  mem_data_.Close();
  record_set_->Close();
  record_set_->SetConnection(connection);
  record_set_->SetTransaction(transaction);
  return GetMetaData(NormalizeKind(kind), restrictions);
}

TData& TCRMetaData::GetMetaData(std::string_view kind, const TRestrictions& restrictions) {
  struct TKind {
    std::string_view name;
    TData& (TCRMetaData::*answer)(const TRestrictions&);
  };
  static constexpr TKind kKinds[] = {
      {"restrictions", &TCRMetaData::GetRestrictions},
      {"tables", &TCRMetaData::GetTables},
      {"columns", &TCRMetaData::GetColumns},
      {"procedures", &TCRMetaData::GetProcedures},
      {"procedureparameters", &TCRMetaData::GetProcedureParameters},
      {"indexes", &TCRMetaData::GetIndexes},
      {"indexcolumns", &TCRMetaData::GetIndexColumns},
      {"constraints", &TCRMetaData::GetConstraints},
      {"constraintcolumns", &TCRMetaData::GetConstraintColumns},
      {"databases", &TCRMetaData::GetDatabases},
      {"datatypes", &TCRMetaData::GetDataTypes},
      {"users", &TCRMetaData::GetUsers},
      {"roles", &TCRMetaData::GetRoles},
      {"userdefinedtypes", &TCRMetaData::GetUDTs},
      {"packages", &TCRMetaData::GetPackages},
  };
  if (kind.empty() || kind == "metadatakinds") return GetMetaDataKinds();
  const auto* found = std::ranges::find(kKinds, kind, &TKind::name);
  if (found == std::end(kKinds)) RaiseUnsupportedKind();
  return (this->*found->answer)(restrictions);
}

void TCRMetaData::RaiseUnsupportedKind() { throw Exception("Unsupported metadata kind"); }

std::vector<std::string> TCRMetaData::GetMetaDataKindsList() const {
  std::vector<std::string> names;
  for (const TListedKind& kind : kListedKinds) names.emplace_back(kind.name);
  return names;
}

std::vector<std::string> TCRMetaData::GetRestrictionsList(std::string_view kind) const {
  for (const TListedKind& listed : kListedKinds) {
    if (LowerCase(listed.name) != kind) continue;
    const auto names = SplitByDelimiters(listed.restrictions, " ");
    return {names.begin(), names.end()};
  }
  return {};
}

std::vector<std::string> TCRMetaData::GetRestrictionsNames(std::string_view kind) const {
  return GetRestrictionsList(NormalizeKind(kind));
}

TData& TCRMetaData::GetMetaDataKinds() {
  BeginResult(TMetaDataLayouts::kMetaDataKinds);
  for (const std::string& kind : GetMetaDataKindsNames()) AppendRow({kind});
  return EndResult();
}

TData& TCRMetaData::GetRestrictions(const TRestrictions& restrictions) {
  std::string wanted = NormalizeKind(restrictions.TryGetValue("METADATA_NAME").value_or(""));
  if (wanted.empty())
    wanted = NormalizeKind(restrictions.TryGetValue("METAINFO_NAME").value_or(""));

  BeginResult(TMetaDataLayouts::kRestrictions);
  for (const std::string& kind : wanted.empty() ? GetMetaDataKindsNames() : std::vector{wanted}) {
    for (const std::string& name : GetRestrictionsNames(kind)) AppendRow({kind, name});
  }
  return EndResult();
}

void TCRMetaData::BeginResult(TMetaDataLayout layout) {
  mem_data_helper_.FreeBuffer();
  mem_data_.Close();
  mem_data_.ClearFields();
  for (const TMetaDataColumn& column : layout) {
    TFieldDesc& field = mem_data_.AddField(column.Name, column.DataType, column.Length);
    if (column.DataType == dtAnsiString) field.ReserveUtf8();
  }
  mem_data_.InitFields();
  mem_data_.Open();
  mem_data_helper_.AllocBuffer();
}

void TCRMetaData::AppendRow(std::initializer_list<Variant> values) {
  mem_data_helper_.InitRecord();
  int field_no = 0;
  for (const Variant& value : values) mem_data_helper_.SetFieldValue(++field_no, value);
  mem_data_helper_.AppendRecord();
}

TData& TCRMetaData::EndResult() {
  mem_data_.SetToBegin();
  return mem_data_;
}

void TCRMetaData::CopyFieldValues(std::span<const int> source_fields,
                                  std::span<const int> dest_fields) {
  TAZMIR_CHECK(source_fields.size() == dest_fields.size());
  for (size_t i = 0; i < source_fields.size(); ++i) {
    mem_data_helper_.SetFieldValue(dest_fields[i],
                                   record_set_helper_.GetFieldValue(source_fields[i]));
  }
}

void TCRMetaData::AddCondition(std::string& condition, std::string_view column,
                               std::string_view value, bool null_when_empty) const {
  const std::string name = record_set_->GetCommand().GetSQLInfo().NormalizeName(
      value, /*quote_names=*/false, /*unquoted=*/true);
  if (name.empty() && !null_when_empty) return;
  if (!condition.empty()) condition += " AND ";
  condition += name.empty()
                   ? Format("%s IS NULL", column)
                   : Format("%s %s '%s'", column, ConditionOperator, ReplaceAll(name, "'", "''"));
}

std::vector<bool> ParseRestrictionList(std::string_view text,
                                       std::span<const std::string_view> names) {
  const std::set<std::string> listed = UpperCaseNames(text);
  std::vector<bool> found;
  for (const std::string_view name : names) {
    found.push_back(text.empty() || listed.contains(UnicodeUpperCase(name)));
  }
  return found;
}

std::vector<std::string> ParseNameList(std::string_view text) {
  const std::set<std::string> names = UpperCaseNames(text);
  if (names.empty()) return {""};
  return {names.begin(), names.end()};
}

}  // namespace tazmir
