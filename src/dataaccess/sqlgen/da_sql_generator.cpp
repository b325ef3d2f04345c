#include "dataaccess/sqlgen/da_sql_generator.h"

#include <algorithm>

#include "dataaccess/recordset/record_set.h"
#include "dataaccess/sql/sql_cursor.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

void Shift(TDAParamInfo& param, size_t distance) {
  param.StartPosition += distance;
  param.EndPosition += distance;
}

template <class Item>
void AddOnce(std::vector<Item>& items, const Item& item) {
  if (std::ranges::find(items, item) == items.end()) items.push_back(item);
}

}  // namespace

TCRRecordSet& TDASQLGenerator::DataSet() const {
  TAZMIR_CHECK(data_set_);
  return *data_set_;
}

const TSQLInfo& TDASQLGenerator::SQLInfo() const {
  return data_set_ ? data_set_->GetSQLInfo() : DefaultSQLInfo;
}

std::string TDASQLGenerator::GenerateSQL(TDAParamsInfo& params_info, TStatementType type,
                                         bool modified_only, std::optional<size_t> index) {
  params_info.clear();
  const TCRTableInfo* table = DataSet().UpdateInfo().GetUpdatingTableInfo();
  if (!table) return {};
  if (table->TableName.empty()) service_->RaiseError("TableInfo name must be provided");
  if (type == TStatementType::stRecCount) return GenerateRecCountSQL(/*use_final_sql=*/true);

  TStatementWriter out(DataSet(), ParamStyle());
  TRowStatement(DataSet(), *service_, *table, {type, modified_only, index}, out).Write();
  params_info = std::move(out.Params);
  return std::move(out.Text);
}

std::string TDASQLGenerator::GenerateFullRefreshSelect(std::string_view condition) {
  std::vector<const TCRFieldDesc*> fields;
  std::vector<std::string> tables;
  for (const TFieldDesc* desc : DataSet().FieldDescs()) {
    const TCRFieldDesc& field = AsCRField(*desc);
    if (field.Hidden || !field.TableInfo) continue;
    fields.push_back(&field);
    // The fields are qualified by their table's alias, so that must be declared.
    const std::string& alias = field.TableInfo->TableAlias;
    AddOnce(tables, SQLInfo().NormalizeName(field.TableInfo->TableName) +
                        (alias.empty() ? "" : " " + SQLInfo().NormalizeName(alias)));
  }

  TStatementWriter out(DataSet(), ParamStyle());
  out << "SELECT ";
  out.Join(fields, ", ", [&](const auto* field) {
    out.FieldName(*field, /*with_table=*/true);
    out << " AS " << GenerateAlias(*field);
  });
  out << " FROM " << SQLInfo().JoinNames(tables, /*normalize=*/false, ", ");
  if (!condition.empty()) out << " WHERE " << condition;
  return std::move(out.Text);
}

std::string TDASQLGenerator::GenerateTableSQL(std::string_view table,
                                              std::string_view order_fields) {
  const std::string sql = Format("SELECT * FROM %s\n", SQLInfo().NormalizeName(table));
  return Trim(order_fields).empty() ? sql : Format("%sORDER BY %s\n", sql, order_fields);
}

std::string TDASQLGenerator::GenerateRecCountSQL(bool use_final_sql) {
  const std::string sql = use_final_sql ? service_->GetFinalSQL() : service_->GetSQL();
  if (sql.empty()) service_->RaiseError("No SQL statement provided");
  return Format("SELECT COUNT(*) FROM (%s)", sql);
}

std::string TDASQLGenerator::GenerateSelectValues(std::string_view expression) {
  return Format("SELECT %s", expression);
}

std::string TDASQLGenerator::GenerateEmptyTableSQL(std::string_view table) {
  return "DELETE FROM " + SQLInfo().NormalizeName(table);
}

std::string TDASQLGenerator::GenerateEmptyCondition(std::string_view sql) {
  return AddWhere(sql, "1=0", ClauseOptionsOf(DataSet()));
}

std::string TDASQLGenerator::GenerateKeyOnlySQL(std::string_view sql,
                                                const TFieldDescArray& extra_fields) {
  TFieldDescArray fields = DataSet().UpdateInfo().GetKeyFieldDescs();
  if (fields.empty()) throw ESmartFetchError("Key fields not found");
  for (TCRFieldDesc* field : extra_fields) AddOnce(fields, field);

  TSQLCursor cursor(sql, DataSet().GetCommand().GetParserClass(), /*keep_quotes=*/true);
  const size_t list_start = cursor.Parser().CurrPos();
  if (!cursor.SkipTo(lxFROM)) return {};

  TStatementWriter out(DataSet(), ParamStyle());
  out << sql.substr(0, list_start) << " ";
  out.Join(fields, ", ", [&](const auto* field) { out.SelectedField(*field); });
  out << " " << sql.substr(cursor.Parser().LexemPos());
  return std::move(out.Text);
}

// Afterwards the positions of the user's parameters count in the head and the tail joined.
void TDASQLGenerator::CheckSelectSQL(std::string_view final_sql, TSmartFetchInfo& info) {
  const auto where = FindWherePosition(final_sql, "", ClauseOptionsOf(DataSet()));
  if (!where) throw ESmartFetchError("Only SELECT statement is allowed");

  const std::string_view bracket = where->Start < where->End ? "(" : "";
  info.Head =
      std::string(final_sql.substr(0, where->End)).insert(where->Start, bracket) + where->Condition;
  info.Tail = final_sql.substr(where->End);
  for (TDAParamInfo& param : info.ParamsInfo) {
    if (param.StartPosition >= where->End) {
      Shift(param, info.Head.size() - where->End);
    } else if (param.StartPosition >= where->Start) {
      Shift(param, bracket.size());
    }
  }
}

std::string TDASQLGenerator::GenerateRowsKeyCondition(const TSmartFetchInfo& info,
                                                      TDAParamsInfo& params_info,
                                                      std::span<const TRecordView> rows) {
  TStatementWriter out(DataSet(), ParamStyle());
  const auto tail_params = std::ranges::partition_point(
      info.ParamsInfo,
      [&](const TDAParamInfo& param) { return param.StartPosition < info.Head.size(); });
  out.Params.assign(info.ParamsInfo.begin(), tail_params);

  out << info.Head << "(";
  size_t index = 0;
  out.Join(rows, " OR ",
           [&](TRecordView row) { WriteRowKey(out, info.KeyFieldDescs, row, index++); });
  out << ") ";

  // Unnamed parameters are bound by their order, so those of the tail go behind the keys.
  TParamDescs& params = DataSet().GetCommand().Params();
  for (auto param = tail_params; param != info.ParamsInfo.end(); ++param) {
    Shift(out.Params.emplace_back(*param), out.Text.size() - info.Head.size());
    if (ParamStyle().UseUnnamedParams && param->ParamRef)
      params.Add(params.Extract(param->ParamRef));
  }
  params_info = std::move(out.Params);
  return out.Text + info.Tail;
}

void TDASQLGenerator::WriteRowKey(TStatementWriter& out, const TFieldDescArray& keys,
                                  TRecordView row, size_t index) const {
  if (keys.size() > 1) out << "(";
  out.Join(keys, " AND ", [&](const TCRFieldDesc* key) {
    out << "(";
    out.FieldName(*key, /*with_table=*/true);
    if (row.IsNull(*key)) {
      out << " IS NULL)";
      return;
    }
    out << "=";
    TDAParamInfo& param = out.Param(*key, {.index = index});
    param.ParamRef = &AddKeyParam(param.ParamName, *key, row);
    out << ")";
  });
  if (keys.size() > 1) out << ")";
}

TParamDesc& TDASQLGenerator::AddKeyParam(const std::string& name, const TCRFieldDesc& field,
                                         TRecordView row) const {
  TParamDesc& param = DataSet().GetCommand().AddParam();
  param.SetName(name);
  param.SetParamType(TParamDirection::pdInput);
  param.SetDataType(InPlaceType(field.DataType()));
  param.SetSubDataType(field.SubDataType);
  param.SetSize(static_cast<int>(field.Size));
  param.SetConvertEOL(DataSet().NeedConvertEOL());
  param.EncryptValueProc = field.EncryptMethod;
  if (field.IsBlob()) {
    param.SetObject(Ref<TSharedObject>::Retain(row.Value(field).Object<TBlob>()));
    param.SetNull(false);
  } else {
    param.SetValue(DataSet().GetFieldAsVariant(row.Value(field)));
  }
  return param;
}

}  // namespace tazmir
