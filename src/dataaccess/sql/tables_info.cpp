#include "dataaccess/sql/tables_info.h"

#include "runtime/exception.h"
#include "runtime/text.h"

namespace tazmir {

TCRTableInfo& TCRTablesInfo::Add(std::string name, std::string alias) {
  items_.push_back({items_.size(), std::move(name), std::move(alias)});
  return items_.back();
}

TCRTableInfo& TCRTablesInfo::Items(size_t index) {
  CheckListIndex(index, items_.size());
  return items_[index];
}

const TCRTableInfo& TCRTablesInfo::Items(size_t index) const {
  CheckListIndex(index, items_.size());
  return items_[index];
}

std::optional<size_t> TCRTablesInfo::IndexByName(std::string_view name) const {
  return IndexBy(&TCRTableInfo::TableName, name);
}

std::optional<size_t> TCRTablesInfo::IndexByAlias(std::string_view alias) const {
  return IndexBy(&TCRTableInfo::TableAlias, alias);
}

std::optional<size_t> TCRTablesInfo::IndexBy(std::string TCRTableInfo::*field,
                                             std::string_view text) const {
  for (const TCRTableInfo& table : items_) {
    if (SameText(table.*field, text)) return table.Index;
  }
  return std::nullopt;
}

TCRTableInfo* TCRTablesInfo::FindByName(std::string_view name) {
  const auto index = IndexByName(name);
  return index ? &items_[*index] : nullptr;
}

TCRTableInfo* TCRTablesInfo::FindByNameAndAlias(std::string_view name, std::string_view alias,
                                                bool alias_must_match) {
  for (TCRTableInfo& table : items_) {
    const bool alias_fits =
        SameText(table.TableAlias, alias) || (!alias_must_match && table.TableAlias.empty());
    if (alias_fits && SameText(table.TableName, name)) return &table;
  }
  return nullptr;
}

}  // namespace tazmir
