#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/access/data_reader.h"

namespace tazmir {

class TAdoNetConnection;

// Whether a LIKE pattern has a "%" or "_" that no backslash precedes.
[[nodiscard]] bool HasWildcards(std::string_view pattern);

// The name that a pattern without wildcards matches.
[[nodiscard]] std::string UnescapeLikePattern(std::string_view pattern);

// Shortcuts to the schema collections of an open connection, which must outlive the browser.
//
// An empty name restricts nothing. A reader is null when the engine gives no table.
class TAdoNetSchemaBrowser {
 public:
  using Reader = std::unique_ptr<TAdoNetMetaDataReader>;

  struct TTableName {
    std::string Schema;
    std::string Name;
    bool operator==(const TTableName&) const = default;
  };

  explicit TAdoNetSchemaBrowser(const TAdoNetConnection& connection) : connection_(connection) {}

  // Whether the engine's collections take a schema before each table or procedure.
  bool SchemaInRestrictions = false;

  // The table that two patterns match: nothing for none, and empty names for several.
  [[nodiscard]] std::optional<TTableName> ResolveTableName(std::string_view schema,
                                                           std::string_view name) const;

  [[nodiscard]] Reader GetTableObjects(std::string_view schema, std::string_view name,
                                       bool is_pattern, std::string_view collection) const;
  [[nodiscard]] Reader GetTableColumnObjects(std::string_view schema, std::string_view table,
                                             std::string_view column, bool is_pattern,
                                             bool column_is_pattern,
                                             std::string_view collection) const;

  [[nodiscard]] Reader GetColumns(std::string_view schema, std::string_view table) const {
    return GetTableObjects(schema, table, false, "Columns");
  }
  [[nodiscard]] Reader GetPrimaryKeyColumns(std::string_view schema, std::string_view table) const {
    return GetTableObjects(schema, table, false, "PrimaryKeyColumns");
  }
  [[nodiscard]] Reader GetUniqueKeyColumns(std::string_view schema, std::string_view table) const {
    return GetTableObjects(schema, table, false, "UniqueKeyColumns");
  }
  [[nodiscard]] Reader GetForeignKeyColumns(std::string_view schema, std::string_view table,
                                            std::string_view other_schema,
                                            std::string_view other_table) const;

  [[nodiscard]] Reader GetProcedures(std::string_view schema, std::string_view name,
                                     bool is_pattern) const {
    return GetTableObjects(schema, name, is_pattern, "Procedures");
  }
  [[nodiscard]] Reader GetProcedureParameters(std::string_view schema, std::string_view procedure,
                                              std::string_view parameter, bool is_pattern,
                                              bool parameter_is_pattern) const;

 private:
  struct TCriterion {
    std::string_view column;
    std::string_view value;
    bool is_pattern = false;

    // The engine restricts only by whole names; the rest is filtered afterwards.
    [[nodiscard]] bool NeedsFilter() const;
    [[nodiscard]] std::string Restriction() const;
  };
  using TCriteria = std::initializer_list<TCriterion>;

  [[nodiscard]] std::vector<std::string> MakeRestrictions(TCriteria criteria) const;
  [[nodiscard]] Reader Select(std::string_view collection, TCriteria criteria) const;

  const TAdoNetConnection& connection_;
};

}  // namespace tazmir
