/*
 * Reads the engine's schema collections by whole names or LIKE patterns. Each query becomes a list
 * of criteria for Select, which passes whole names to the engine as restrictions and then filters
 * the reader by the patterns that have wildcards. Restrictions count by place, so the criteria
 * must stand in the order that the collection expects.
 */
#include "engine/access/schema_browser.h"

#include "engine/access/connection.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr std::string_view kSchemaColumn = "Schema";
constexpr std::string_view kNameColumn = "Name";

}  // namespace

bool HasWildcards(std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const bool is_escaped = i > 0 && pattern[i - 1] == '\\';
    if ((pattern[i] == '%' || pattern[i] == '_') && !is_escaped) return true;
  }
  return false;
}

std::string UnescapeLikePattern(std::string_view pattern) {
  // Only a backslash before a wildcard goes: "my\_table" gives "my_table", while "a\b" stays as it
  // is.
  return ReplaceAll(ReplaceAll(pattern, "\\%", "%"), "\\_", "_");
}

bool TAdoNetSchemaBrowser::TCriterion::NeedsFilter() const {
  // A lone "%" matches every name, so filtering by it would change nothing.
  return is_pattern && value != "%" && HasWildcards(value);
}

std::string TAdoNetSchemaBrowser::TCriterion::Restriction() const {
  // The whole name "a_b" is passed unchanged, while the pattern "a_b" gives an empty restriction
  // and is left to the filter.
  if (!is_pattern) return std::string(value);
  return HasWildcards(value) ? "" : UnescapeLikePattern(value);
}

std::vector<std::string> TAdoNetSchemaBrowser::MakeRestrictions(TCriteria criteria) const {
  std::vector<std::string> restrictions;
  for (const TCriterion& criterion : criteria) {
    // A schema that the engine does not expect would shift the names after it. An empty
    // restriction is still added, to hold its place.
    if (criterion.column == kSchemaColumn && !SchemaInRestrictions) continue;
    restrictions.push_back(criterion.Restriction());
  }
  return restrictions;
}

auto TAdoNetSchemaBrowser::Select(std::string_view collection, TCriteria criteria) const -> Reader {
  Reader reader = connection_.GetSchemaReader(collection, MakeRestrictions(criteria));
  for (const TCriterion& criterion : criteria) {
    if (reader && criterion.NeedsFilter()) reader->ApplyFilter(criterion.column, criterion.value);
  }
  return reader;
}

auto TAdoNetSchemaBrowser::ResolveTableName(std::string_view schema, std::string_view name) const
    -> std::optional<TTableName> {
  const Reader tables = GetTableObjects(schema, name, true, "Tables");
  if (!tables || !tables->Read()) return std::nullopt;
  // Copied before the second Read(), which moves the reader off this row and tells whether the
  // match is the only one.
  const TTableName first{tables->GetString(tables->GetColumnIndex(kSchemaColumn)),
                         tables->GetString(tables->GetColumnIndex(kNameColumn))};
  return tables->Read() ? TTableName() : first;
}

auto TAdoNetSchemaBrowser::GetTableObjects(std::string_view schema, std::string_view name,
                                           bool is_pattern, std::string_view collection) const
    -> Reader {
  return Select(collection, {{kSchemaColumn, schema, is_pattern}, {kNameColumn, name, is_pattern}});
}

auto TAdoNetSchemaBrowser::GetTableColumnObjects(std::string_view schema, std::string_view table,
                                                 std::string_view column, bool is_pattern,
                                                 bool column_is_pattern,
                                                 std::string_view collection) const -> Reader {
  return Select(collection, {{kSchemaColumn, schema, is_pattern},
                             {"Table", table, is_pattern},
                             {kNameColumn, column, column_is_pattern}});
}

auto TAdoNetSchemaBrowser::GetForeignKeyColumns(std::string_view schema, std::string_view table,
                                                std::string_view other_schema,
                                                std::string_view other_table) const -> Reader {
  // These are whole names, so no filter ever uses the repeated column names; they only tell
  // MakeRestrictions which values are schemas. Without schemas the engine gets two restrictions,
  // table and other_table.
  return Select("ForeignKeyColumns", {{kSchemaColumn, schema},
                                      {"Table", table},
                                      {kSchemaColumn, other_schema},
                                      {"Table", other_table}});
}

auto TAdoNetSchemaBrowser::GetProcedureParameters(std::string_view schema,
                                                  std::string_view procedure,
                                                  std::string_view parameter, bool is_pattern,
                                                  bool parameter_is_pattern) const -> Reader {
  // With separate flags, a whole procedure name can go with the parameter pattern "p%", which
  // becomes an empty restriction and a filter.
  return Select("ProcedureParameters", {{kSchemaColumn, schema, is_pattern},
                                        {"Procedure", procedure, is_pattern},
                                        {kNameColumn, parameter, parameter_is_pattern}});
}

}  // namespace tazmir
