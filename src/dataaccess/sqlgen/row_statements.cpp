#include "dataaccess/sqlgen/row_statements.h"

#include <algorithm>

#include "dataaccess/memory/field_comparison.h"
#include "dataaccess/recordset/record_set.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr std::string_view kWhere = "\nWHERE\n  ";

template <class Predicate>
TFieldDescArray Those(TFieldDescArray fields, Predicate wanted) {
  std::erase_if(fields, [&](const TCRFieldDesc* field) { return !wanted(*field); });
  return fields;
}

template <class Predicate>
bool AnyChild(const TCRRecordSet& data_set, const TFieldDesc& parent, Predicate holds) {
  return std::ranges::any_of(data_set.FieldDescs(), [&](const TFieldDesc* field) {
    return field->ParentField == &parent && holds(*field);
  });
}

}  // namespace

TClauseOptions ClauseOptionsOf(const TCRRecordSet& data_set) {
  return {.ParserClass = data_set.GetCommand().GetParserClass(), .MacroMarker = kMacroChar};
}

std::string GenerateAlias(const TFieldDesc& field) { return Format("_%d", field.FieldNo - 1); }

std::optional<size_t> ParseAlias(std::string_view alias) {
  if (!alias.starts_with('_') || !std::ranges::all_of(alias.substr(1), IsDigit))
    return std::nullopt;
  return TryStrToInt<size_t>(alias.substr(1));
}

TRowStatement::TRowStatement(TCRRecordSet& data_set, const TSQLGeneratorService& service,
                             const TCRTableInfo& table, const TRequest& request,
                             TStatementWriter& out)
    : data_set_(data_set), service_(service), table_(table), request_(request), out_(out) {
  const bool all_tables = RefreshesByQuery() && data_set.TablesInfo().Count() > 1;
  fields_ = data_set.UpdateInfo().GetKeyAndDataFieldDescs(all_tables);
}

void TRowStatement::Write() {
  using enum TStatementType;
  switch (request_.type) {
    case stInsert:
      return WriteInsert();
    case stUpdate:
      return WriteUpdate();
    case stDelete:
      out_ << "DELETE FROM " << TableName() << kWhere;
      return WriteConditions(request_.index);
    case stLock:
      return;
    case stRefresh:
      return WriteRefresh();
    case stRefreshQuick:
      WriteConditions(std::nullopt);
      return out_.BecomeConditionOf(service_.GetSQL(), ClauseOptionsOf(data_set_));
    case stRefreshCheckDeleted:
      return WriteCheckDeleted();
    default:
      service_.RaiseError("Bad statement type");
  }
}

void TRowStatement::WriteInsert() {
  const TFieldDescArray fields = Those(fields_.DataFieldDescs, [this](const TFieldDesc& field) {
    if (!request_.modified_only) return true;
    const TRecordView row = service_.GetNewRecBuf();
    return !IsNull(field, row) || (field.ChangedMask != 0 && data_set_.GetChanged(field, row));
  });
  out_ << "INSERT INTO " << TableName() << "\n  (";
  out_.Join(fields, ", ", [this](const auto* field) { out_.FieldName(*field); });
  out_ << ")\nVALUES\n  (";
  out_.Join(fields, ", ",
            [this](const auto* field) { out_.Param(*field, {.index = request_.index}); });
  out_ << ")";
}

void TRowStatement::WriteUpdate() {
  const TFieldDescArray fields = Those(fields_.DataFieldDescs, [this](const TFieldDesc& field) {
    return !request_.modified_only || IsModified(field);
  });
  if (fields.empty()) return;
  out_ << "UPDATE " << TableName() << "\nSET\n  ";
  out_.Join(fields, ", ", [this](const auto* field) {
    out_.FieldName(*field);
    out_ << " = ";
    out_.Param(*field, {.index = request_.index});
  });
  out_ << kWhere;
  WriteConditions(request_.index);
}

void TRowStatement::WriteRefresh() {
  if (RefreshesByQuery()) {
    out_ << "\n  ";
    WriteConditions(std::nullopt);
    return out_.BecomeConditionOf(service_.GetFinalSQL(), ClauseOptionsOf(data_set_));
  }
  out_ << "SELECT ";
  const auto& fields =
      fields_.DataFieldDescs.empty() ? fields_.KeyFieldDescs : fields_.DataFieldDescs;
  out_.Join(fields, ", ", [this](const auto* field) {
    out_.FieldName(*field);
    out_ << " AS " << GenerateAlias(*field);
  });
  out_ << " FROM " << TableName();
  if (!table_.TableAlias.empty())
    out_ << " " << data_set_.GetSQLInfo().NormalizeName(table_.TableAlias);
  out_ << kWhere;
  WriteConditions(std::nullopt);
}

void TRowStatement::WriteCheckDeleted() {
  const std::string sql = service_.GetSQL();
  const TClauseOptions options = ClauseOptionsOf(data_set_);
  out_ << "SELECT ";
  out_.Join(fields_.KeyFieldDescs, ", ", [this](const auto* field) { out_.SelectedField(*field); });
  out_ << " FROM " << GetFromText(sql, options);
  if (const std::string where = GetWhereText(sql, options); !where.empty())
    out_ << " WHERE " << where;

  // The texts above may end in a row limit or a comment, so the order cannot just be appended.
  TStatementWriter order(data_set_, {});
  order.Join(fields_.KeyFieldDescs, ", ",
             [&](const auto* field) { order.FieldName(*field, /*with_table=*/true); });
  out_.Text = SetOrderBy(out_.Text, order.Text, options.ParserClass);
}

void TRowStatement::WriteConditions(std::optional<size_t> index) {
  TFieldDescArray fields = fields_.KeyFieldDescs;
  if (TCRFieldDesc* identity = data_set_.UpdateInfo().IdentityField(); fields.empty() && identity) {
    fields.push_back(identity);
  }
  if (fields.empty())
    fields = Those(fields_.DataFieldDescs, [](const auto& field) { return !field.IsBlob(); });
  if (fields.empty()) service_.RaiseError("Key fields not found");
  out_.Join(fields, " AND ", [&](const auto* field) { WriteKeyCondition(*field, index); });
}

void TRowStatement::WriteKeyCondition(const TCRFieldDesc& field, std::optional<size_t> index) {
  out_.FieldName(field, /*with_table=*/RefreshesByQuery());
  if (IsNull(field, IsRefresh() ? service_.GetNewRecBuf() : service_.GetOldRecBuf())) {
    out_ << " IS NULL";
    return;
  }
  // Until cached changes are applied, the server knows the row by its old values.
  const bool old = !IsRefresh() || (data_set_.CachedUpdates() && !data_set_.InCacheProcessing());
  if (IsRefresh() && service_.IsParamNameUsed(field.Name)) index = 1;
  out_ << " = ";
  out_.Param(field, {old, index});
}

bool TRowStatement::RefreshesByQuery() const {
  return IsRefresh() && (data_set_.GetProp(prFullRefresh).To<bool>() ||
                         data_set_.GetProp(prRefreshByQuery).To<bool>());
}

bool TRowStatement::IsNull(const TFieldDesc& field, TRecordView record) const {
  if (!field.ObjectType) return data_set_.GetNull(field, record);
  return !AnyChild(data_set_, field,
                   [&](const TFieldDesc& child) { return !IsNull(child, record); });
}

bool TRowStatement::IsModified(const TFieldDesc& field) const {
  const TRecordView before = service_.GetOldRecBuf();
  const TRecordView after = service_.GetNewRecBuf();
  if (field.IsBlob()) {
    const TBlob& blob = data_set_.GetBlob(field, after);
    if (data_set_.InCacheProcessing()) return &blob != &data_set_.GetBlob(field, before);
    return blob.RollbackEnabled() || service_.IsBlobModified(field);
  }
  if (field.ObjectType)
    return AnyChild(data_set_, field, [this](const auto& child) { return IsModified(child); });
  return CompareRecordField(data_set_, before, after, field, {TCompareOption::coOrdinalCompare}) !=
         0;
}

std::string TRowStatement::TableName() const {
  return data_set_.GetSQLInfo().NormalizeName(table_.TableName);
}

}  // namespace tazmir
