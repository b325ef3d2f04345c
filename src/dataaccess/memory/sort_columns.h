#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "dataaccess/record/field_descs.h"
#include "dataaccess/record/sort_type.h"

namespace tazmir {

struct TSortColumn {
  const TFieldDesc* FieldDesc = nullptr;
  bool DescOrder = false;
  TSortType SortType = TSortType::stCaseSensitive;
};

// Reads a list such as "[Order Date] DESC CIS; Id", with ";" or "," between the columns. A name is
// plain, quoted or in brackets. ASC or DESC, and CS, CIS or BIN, may follow it and override what
// `init_column` has set. When it raises, `columns` has those that came before the error.
void ParseSortColumns(std::string_view text, const TFieldDescs& fields,
                      const std::function<void(TSortColumn&)>& init_column,
                      std::vector<TSortColumn>& columns);

}  // namespace tazmir
