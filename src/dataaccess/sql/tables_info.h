// What a statement's FROM clause and select list refer to.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tazmir {

struct TCRTableInfo {
  size_t Index = 0;  // In its list.
  std::string TableName;
  std::string TableAlias;

  [[nodiscard]] const std::string& GetTableNameFull() const { return TableName; }
};

// The table references of one statement. They keep their addresses until Clear(). Names and aliases
// are compared without regard to ASCII letter case, and the first match wins.
class TCRTablesInfo {
 public:
  TCRTableInfo& Add(std::string name = {}, std::string alias = {});
  void Clear() { items_.clear(); }

  [[nodiscard]] size_t Count() const { return items_.size(); }
  [[nodiscard]] TCRTableInfo& Items(size_t index);
  [[nodiscard]] const TCRTableInfo& Items(size_t index) const;
  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

  [[nodiscard]] std::optional<size_t> IndexByName(std::string_view name) const;
  [[nodiscard]] std::optional<size_t> IndexByAlias(std::string_view alias) const;
  [[nodiscard]] TCRTableInfo* FindByName(std::string_view name);

  // Unless `alias_must_match`, a table of that name without an alias will do.
  [[nodiscard]] TCRTableInfo* FindByNameAndAlias(std::string_view name, std::string_view alias,
                                                 bool alias_must_match);

 private:
  std::optional<size_t> IndexBy(std::string TCRTableInfo::*field, std::string_view text) const;

  std::deque<TCRTableInfo> items_;
};

// A column of a select list: either a name with its prefix, or an expression.
struct TCRColumnInfo {
  std::string Name;
  std::string TablePrefix;
  std::string Expression;  // Its lexemes outside parentheses, run together.
  std::string Alias;

  // For the record set, as it binds fields to columns.
  std::optional<size_t> TableIndex;
  bool Used = false;
};
using TCRColumnsInfo = std::vector<TCRColumnInfo>;

}  // namespace tazmir
