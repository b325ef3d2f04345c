/*
 * Describes the columns a loader fills, copying them from the fields of a table, and finds them by
 * name.
 */
#include "dataaccess/loader/loader_columns.h"

#include "runtime/exception.h"
#include "runtime/text.h"

namespace tazmir {

TCRLoaderColumn TCRLoaderColumn::Of(const TFieldDesc& field) {
  const TDataType type = field.DataType();
  TCRLoaderColumn column{field.Name, type, field.SubDataType, field.ActualFieldNo};
  // Relies on the order of the TDataType values: a type moved into or out of this range changes
  // which members are filled.
  if (type >= dtInt8 && type <= dtFmtBCD && type != dtExtended) {
    column.Precision = field.Length;
    column.Scale = field.Scale;
  } else {
    column.Size = field.Length;
    column.DataSize = field.Size;
  }
  return column;
}

std::optional<size_t> TCRLoaderColumns::FindColumnIndex(std::string_view name) const {
  const std::string wanted = UnicodeUpperCase(name);
  for (size_t i = 0; i < size(); ++i) {
    // With duplicate names, the first one wins.
    if (UnicodeUpperCase((*this)[i].Name) == wanted) return i;
  }
  return std::nullopt;
}

TCRLoaderColumn* TCRLoaderColumns::FindColumn(std::string_view name) {
  const auto index = FindColumnIndex(name);
  // Points into the vector, so adding or removing columns can invalidate it.
  return index ? &(*this)[*index] : nullptr;
}

TCRLoaderColumn& TCRLoaderColumns::ColumnByName(std::string_view name) {
  if (TCRLoaderColumn* column = FindColumn(name)) return *column;
  throw Exception("Invalid column name");
}

}  // namespace tazmir
