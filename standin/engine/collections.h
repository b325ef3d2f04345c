// The schema collections: the database's tables, columns and keys as data tables.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "standin/engine/data_table.h"
#include "standin/engine/database.h"

namespace tazmir::standin {

// One row for each collection, with its CollectionName and NumberOfRestrictions.
[[nodiscard]] TDataTable ListCollections();

// Restrictions are positional and exact; an empty one matches all. An empty name lists the
// collections. SQLite leaves constraints unnamed, so they are called PK_table, UQ_table_columns and
// FK_table_columns.
[[nodiscard]] TDataTable ReadCollection(std::shared_ptr<TDatabase> database, std::string_view name,
                                        std::span<const std::string> restrictions);

}  // namespace tazmir::standin
