#include "dataaccess/sqlgen/statement_writer.h"

#include <algorithm>

#include "dataaccess/recordset/record_set.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {

TStatementWriter& TStatementWriter::operator<<(std::string_view text) {
  Text += text;
  return *this;
}

bool TStatementWriter::QuoteNames() const { return data_set_.GetCommand().QuoteNames; }

void TStatementWriter::FieldName(const TCRFieldDesc& field, bool with_table) {
  const TSQLInfo& info = data_set_.GetSQLInfo();
  if (const TCRTableInfo* table = field.TableInfo;
      with_table && table && data_set_.TablesInfo().Count() > 1) {
    *this << info.NormalizeName(table->TableAlias.empty() ? table->TableName : table->TableAlias)
          << ".";
  }
  *this << field.GetActualFieldName(info, QuoteNames());
}

void TStatementWriter::SelectedField(const TCRFieldDesc& field) {
  FieldName(field, /*with_table=*/true);
  if (field.Name == field.ActualName) return;
  const TSQLInfo& info = data_set_.GetSQLInfo();
  *this << " AS "
        << (QuoteNames() || info.QuotesNeeded(field.Name) ? info.Quote(field.Name) : field.Name);
}

std::string TStatementWriter::ParamName(const TCRFieldDesc& field, TParamRole role) const {
  const TSQLInfo& info = data_set_.GetSQLInfo();
  const bool may_quote = info.AllowQuotedParamNames();
  const std::string prefix =
      (role.index ? Format("P_%d_", *role.index) : "") + (role.old ? "Old_" : "");
  const std::string own =
      may_quote || style_.UseUnnamedParams ? field.Name : ReplaceAll(field.Name, " ", "_");
  const auto spelled = [&](const std::string& name, bool needs_quotes) {
    return may_quote && (QuoteNames() || needs_quotes) ? info.Quote(name) : name;
  };

  const std::string name = spelled(prefix + own, info.QuotesNeeded(own));
  const bool taken = std::ranges::any_of(Params, [&](const TDAParamInfo& other) {
    return other.Field != &field && SameText(other.ParamName, name);
  });
  const bool unwritable = !may_quote && info.QuotesNeeded(own);
  return taken || unwritable ? spelled(prefix + std::to_string(field.FieldNo), false) : name;
}

TDAParamInfo& TStatementWriter::Param(const TCRFieldDesc& field, TParamRole role) {
  TDAParamInfo param{.ParamName = ParamName(field, role),
                     .StartPosition = Text.size(),
                     .Field = &field,
                     .GeneratorFlag = role.old,
                     .ParamType = TParamDirection::pdInput};
  Text += style_.UseUnnamedParams ? "?" : style_.Marker + param.ParamName;
  param.EndPosition = Text.size();
  return Params.emplace_back(std::move(param));
}

void TStatementWriter::BecomeConditionOf(std::string_view sql, const TClauseOptions& options) {
  const auto where = FindWherePosition(sql, Text, options);
  if (where) {
    const size_t opening_bracket = where->Start < where->End;
    const size_t offset = where->End + opening_bracket + where->Condition.rfind(Text);
    for (TDAParamInfo& param : Params) {
      param.StartPosition += offset;
      param.EndPosition += offset;
    }
  } else {
    Params.clear();
  }
  Text = AddWhere(sql, Text, options);
}

}  // namespace tazmir
