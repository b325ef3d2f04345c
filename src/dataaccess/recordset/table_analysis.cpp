/*
 * Works out from a statement's text which table each column, and then each field, belongs to.
 * AnalyseSelect parses the select list and resolves prefixes against the tables;
 * BindFieldsToTables then matches the fields to those columns. It marks matched columns as Used,
 * so an analysis serves for one binding. Between the two calls the caller may clear Unresolved.
 * The fields end up with pointers into `tables`, which must stay alive as long as they are used.
 */
#include "dataaccess/recordset/table_analysis.h"

#include "dataaccess/recordset/cr_field_desc.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

std::string Bare(std::string_view name, const TSQLInfo& sql_info) {
  return sql_info.NormalizeName(name, /*quote_names=*/false, /*unquoted=*/true);
}

bool SameName(std::string_view a, std::string_view b, const TSQLInfo& sql_info) {
  return sql_info.IdentCase() == TIdentCase::icMixed ? SameText(a, b) : a == b;
}

// An alias hides the table's own name. For s.emp without an alias the prefixes s.emp and emp both
// match; for s.emp e only e does.
std::optional<size_t> FindTableOfPrefix(std::string_view prefix, const TCRTablesInfo& tables,
                                        const TSQLObjectsInfo& objects, const TSQLInfo& sql_info) {
  const auto is_prefix = [&](std::string_view name) { return SameName(name, prefix, sql_info); };
  for (const TCRTableInfo& table : tables) {
    const bool matches = table.TableAlias.empty() ? is_prefix(Bare(table.TableName, sql_info)) ||
                                                        is_prefix(objects[table.Index].Name)
                                                  : is_prefix(Bare(table.TableAlias, sql_info));
    if (matches) return table.Index;
  }
  return std::nullopt;
}

TCRColumnInfo* FindColumn(const TFieldDesc& field, TSelectAnalysis& analysis,
                          const TSQLInfo& sql_info) {
  // Column names are tried before any alias. Used columns are passed over, so two fields of the
  // same name take two columns, in the order of the select list.
  for (const auto text : {&TCRColumnInfo::Name, &TCRColumnInfo::Alias}) {
    for (TCRColumnInfo& column : analysis.Columns) {
      if (column.Used || (analysis.Unresolved && !column.TableIndex)) continue;
      if (SameName(column.*text, field.ActualName, sql_info)) return &column;
    }
  }
  return nullptr;
}

}  // namespace

TSelectAnalysis AnalyseSelect(std::string_view sql, const TCRTablesInfo& tables,
                              bool tables_are_guessed, const TSQLInfo& sql_info) {
  TSelectAnalysis analysis{.Columns = sql_info.ParseColumnsInfo(sql),
                           .Unresolved = tables_are_guessed};
  for (const TCRTableInfo& table : tables) {
    const TSQLObjectInfo parts = sql_info.SplitObjectName(table.TableName);
    analysis.Tables.push_back(
        {Bare(parts.Name, sql_info), Bare(parts.Schema, sql_info), Bare(parts.Catalog, sql_info)});
  }

  bool after_star = false;
  for (TCRColumnInfo& column : analysis.Columns) {
    const bool has_prefix = !column.TablePrefix.empty();
    if (has_prefix && !tables_are_guessed) {
      column.TableIndex = FindTableOfPrefix(column.TablePrefix, tables, analysis.Tables, sql_info);
    }
    column.Expression = UpperCase(column.Expression);
    // An unprefixed name, a bare "*" too, says nothing of its table, even if there is only one.
    if (!column.Name.empty() && !has_prefix) analysis.Unresolved = true;

    if (column.Name != "*") {
      if (column.Alias.empty())
        column.Alias = column.Name.empty() ? column.Expression : column.Name;
    } else if (after_star) {
      // In SELECT a.*, b.* FROM a, b the stars give tables 0 and 1, so a field that only a star
      // covers could be from either.
      if (column.TableIndex != analysis.StarTable) analysis.Unresolved = true;
    } else {
      after_star = true;
      analysis.StarTable = has_prefix && !tables_are_guessed ? column.TableIndex : 0;
    }
  }
  return analysis;
}

void BindFieldsToTables(const TFieldDescs& fields, const TCRTablesInfo& tables,
                        TSelectAnalysis& analysis, const TSQLInfo& sql_info) {
  for (TFieldDesc* desc : fields) {
    if (!IsDataField(*desc)) continue;
    TCRFieldDesc& field = AsCRField(*desc);
    const bool may_guess = !analysis.Unresolved && !field.TableInfo;

    TCRColumnInfo* column = FindColumn(field, analysis, sql_info);
    if (!column) {
      if (may_guess && analysis.StarTable) field.TableInfo = &tables.Items(*analysis.StarTable);
      continue;
    }
    column->Used = true;
    field.ColumnExpression = column->Expression;
    if (column->Name.empty()) continue;  // An expression belongs to no table.

    // The field may have been found by its alias: for SELECT id AS n its ActualName turns from n
    // into id.
    field.ActualName = column->Name;
    // A prefix in the text overrules a TableInfo that was set before; the guess of the first table
    // does not.
    if (column->TableIndex) {
      field.TableInfo = &tables.Items(*column->TableIndex);
    } else if (may_guess && column->TablePrefix.empty()) {
      field.TableInfo = &tables.Items(0);
    }
  }
}

}  // namespace tazmir
