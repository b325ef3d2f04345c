#pragma once

#include <string>
#include <vector>

#include "engine/access/data_reader.h"
#include "engine/types/column_typing.h"

namespace tazmir {

// What the engine says of one column of a result. What it leaves open is empty or false.
struct TSchemaColumn {
  std::string ColumnName;
  std::string BaseSchemaName;
  std::string BaseTableName;
  std::string BaseColumnName;
  TColumnType Type;
  bool Required = false;  // It takes no null, and the server does not fill it in.
  bool IsKey = false;
  bool IsAutoIncrement = false;
  bool IsReadOnly = false;
  bool IsHidden = false;
};

// The columns of the reader's result, in order. One without a name or a known type raises
// EAdoNetError.
[[nodiscard]] std::vector<TSchemaColumn> ReadSchemaTable(TAdoNetDataReader& reader);

}  // namespace tazmir
