#pragma once

#include <string>
#include <string_view>

#include "engine/abi/codes.h"
#include "engine/host/handle.h"

namespace tazmir {

// Rows that the engine holds in memory: a reader's schema table or a schema collection.
class TAdoNetDataTableApi : public TAdoNetHandle<&TEngineEntries::ReleaseDataTable> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] IAdoNetDataReader CreateDataTableReader();
  [[nodiscard]] IAdoNetColumnCollection GetDataTableColumns() const;
  void ApplyDataTableFilter(std::u16string_view column, std::u16string_view pattern);
};

// The columns of a data table. An unknown name has the index -1.
class TAdoNetColumnCollectionApi : public TAdoNetHandle<&TEngineEntries::ReleaseColumnCollection> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] int32_t GetColumnsCount() const;
  [[nodiscard]] IAdoNetColumn GetColumnByIndex(int32_t index) const;
  [[nodiscard]] IAdoNetColumn GetColumnByName(std::u16string_view name) const;  // May be null.
  [[nodiscard]] bool ContainsColumnName(std::u16string_view name) const;
  [[nodiscard]] int32_t IndexOfColumnName(std::u16string_view name) const;
};

// One column of a data table.
class TAdoNetColumnApi : public TAdoNetHandle<&TEngineEntries::ReleaseColumn> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] bool GetColumnAllowDBNull() const;
  [[nodiscard]] bool GetColumnAutoIncrement() const;
  [[nodiscard]] int64_t GetColumnAutoIncrementSeed() const;
  [[nodiscard]] int64_t GetColumnAutoIncrementStep() const;
  [[nodiscard]] std::u16string GetColumnCaption() const;
  [[nodiscard]] std::u16string GetColumnName() const;
  [[nodiscard]] int32_t GetColumnDataType() const;
  [[nodiscard]] TAdoNetDateTimeMode GetColumnDateTimeMode() const;
  [[nodiscard]] std::u16string GetColumnDefaultValue() const;
  [[nodiscard]] std::u16string GetColumnExpression() const;
  [[nodiscard]] int32_t GetColumnMaxLength() const;
  [[nodiscard]] int32_t GetColumnOrdinal() const;
  [[nodiscard]] std::u16string GetColumnPrefix() const;
  [[nodiscard]] bool GetColumnReadOnly() const;
  [[nodiscard]] bool GetColumnUnique() const;
};

}  // namespace tazmir
