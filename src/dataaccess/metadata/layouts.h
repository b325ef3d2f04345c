// The columns of each kind of metadata.
#pragma once

#include <span>
#include <string_view>

#include "values/data_type.h"

namespace tazmir {

struct TMetaDataColumn {
  std::string_view Name;
  TDataType DataType;
  size_t Length = 0;
};

using TMetaDataLayout = std::span<const TMetaDataColumn>;

namespace TMetaDataLayouts {

constexpr TMetaDataColumn Text(std::string_view name, size_t length = 100) {
  return {name, dtAnsiString, length};
}
constexpr TMetaDataColumn Number(std::string_view name) { return {name, dtInt32}; }

// clang-format off
inline constexpr TMetaDataColumn kMetaDataKinds[] = {Text("METADATA_NAME", 50)};

inline constexpr TMetaDataColumn kRestrictions[] = {
    Text("METADATA_NAME", 50), Text("RESTRICTION_NAME", 50)};

inline constexpr TMetaDataColumn kTables[] = {
    Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"), Text("TABLE_TYPE", 50)};

inline constexpr TMetaDataColumn kColumns[] = {
    Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"),
    Text("COLUMN_NAME"), Number("POSITION"),
    Text("DATA_TYPE", 50), Number("DATA_LENGTH"), Number("DATA_PRECISION"), Number("DATA_SCALE"),
    Number("NULLABLE"), {"DEFAULT_VALUE", dtMemo}};

inline constexpr TMetaDataColumn kProcedures[] = {
    Text("PROCEDURE_CATALOG"), Text("PROCEDURE_SCHEMA"), Text("PROCEDURE_NAME"),
    Text("PROCEDURE_TYPE", 50)};

inline constexpr TMetaDataColumn kProcedureParameters[] = {
    Text("PROCEDURE_CATALOG"), Text("PROCEDURE_SCHEMA"), Text("PROCEDURE_NAME"),
    Text("PARAMETER_NAME"), Number("POSITION"), Text("DIRECTION", 10),
    Text("DATA_TYPE", 50), Number("DATA_LENGTH"), Number("DATA_PRECISION"), Number("DATA_SCALE")};

inline constexpr TMetaDataColumn kIndexes[] = {
    Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"),
    Text("INDEX_CATALOG"), Text("INDEX_SCHEMA"), Text("INDEX_NAME"), Number("UNIQUE")};

inline constexpr TMetaDataColumn kIndexColumns[] = {
    Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"),
    Text("INDEX_CATALOG"), Text("INDEX_SCHEMA"), Text("INDEX_NAME"),
    Text("COLUMN_NAME"), Number("COLUMN_POSITION"), Text("SORT_ORDER", 4)};

inline constexpr TMetaDataColumn kConstraints[] = {
    Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"),
    Text("CONSTRAINT_NAME"), Text("CONSTRAINT_TYPE"),
    Text("INDEX_CATALOG"), Text("INDEX_SCHEMA"), Text("INDEX_NAME")};

inline constexpr TMetaDataColumn kConstraintColumns[] = {
    Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"),
    Text("CONSTRAINT_NAME"), Text("COLUMN_NAME"), Number("COLUMN_POSITION")};

inline constexpr TMetaDataColumn kDatabases[] = {Text("DATABASE_NAME")};
// clang-format on

}  // namespace TMetaDataLayouts
}  // namespace tazmir
