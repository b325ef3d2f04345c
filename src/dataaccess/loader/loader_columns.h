#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/record/field_desc.h"

namespace tazmir {

// A column of the table that a loader fills.
struct TCRLoaderColumn {
  std::string Name;
  TDataType DataType = dtUnknown;
  TDataType SubDataType = dtUnknown;
  int ActualFieldNo = -1;

  // Of a numeric column.
  size_t Precision = 0;
  int Scale = 0;

  // Of any other: the declared length, and the bytes of its slot in a record.
  size_t Size = 0;
  size_t DataSize = 0;

  [[nodiscard]] static TCRLoaderColumn Of(const TFieldDesc& field);
};

// In the order of the statement. Names are compared without regard to letter case.
struct TCRLoaderColumns : std::vector<TCRLoaderColumn> {
  using vector::vector;

  [[nodiscard]] std::optional<size_t> FindColumnIndex(std::string_view name) const;
  // Where the first gives null, the second raises.
  [[nodiscard]] TCRLoaderColumn* FindColumn(std::string_view name);
  [[nodiscard]] TCRLoaderColumn& ColumnByName(std::string_view name);
};

}  // namespace tazmir
