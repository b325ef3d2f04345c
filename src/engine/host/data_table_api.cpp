#include "engine/host/data_table_api.h"

#include "engine/host/call.h"
#include "engine/host/data_reader_api.h"

namespace tazmir {

IAdoNetDataReader TAdoNetDataTableApi::CreateDataTableReader() {
  return Required(Call<IAdoNetDataReader>(&TEngineEntries::CreateDataTableReader));
}

IAdoNetColumnCollection TAdoNetDataTableApi::GetDataTableColumns() const {
  return Required(Call<IAdoNetColumnCollection>(&TEngineEntries::GetDataTableColumns));
}

void TAdoNetDataTableApi::ApplyDataTableFilter(std::u16string_view column,
                                               std::u16string_view pattern) {
  Call(&TEngineEntries::ApplyDataTableFilter, column, pattern);
}

int32_t TAdoNetColumnCollectionApi::GetColumnsCount() const {
  return Call<int32_t>(&TEngineEntries::GetColumnsCount);
}

IAdoNetColumn TAdoNetColumnCollectionApi::GetColumnByIndex(int32_t index) const {
  return Required(Call<IAdoNetColumn>(&TEngineEntries::GetColumnByIndex, index));
}

IAdoNetColumn TAdoNetColumnCollectionApi::GetColumnByName(std::u16string_view name) const {
  return Call<IAdoNetColumn>(&TEngineEntries::GetColumnByName, name);
}

bool TAdoNetColumnCollectionApi::ContainsColumnName(std::u16string_view name) const {
  return Call<bool>(&TEngineEntries::ContainsColumnName, name);
}

int32_t TAdoNetColumnCollectionApi::IndexOfColumnName(std::u16string_view name) const {
  return Call<int32_t>(&TEngineEntries::IndexOfColumnName, name);
}

bool TAdoNetColumnApi::GetColumnAllowDBNull() const {
  return Call<bool>(&TEngineEntries::GetColumnAllowDBNull);
}

bool TAdoNetColumnApi::GetColumnAutoIncrement() const {
  return Call<bool>(&TEngineEntries::GetColumnAutoIncrement);
}

int64_t TAdoNetColumnApi::GetColumnAutoIncrementSeed() const {
  return Call<int64_t>(&TEngineEntries::GetColumnAutoIncrementSeed);
}

int64_t TAdoNetColumnApi::GetColumnAutoIncrementStep() const {
  return Call<int64_t>(&TEngineEntries::GetColumnAutoIncrementStep);
}

std::u16string TAdoNetColumnApi::GetColumnCaption() const {
  return Call<std::u16string>(&TEngineEntries::GetColumnCaption);
}

std::u16string TAdoNetColumnApi::GetColumnName() const {
  return Call<std::u16string>(&TEngineEntries::GetColumnName);
}

int32_t TAdoNetColumnApi::GetColumnDataType() const {
  return Call<int32_t>(&TEngineEntries::GetColumnDataType);
}

TAdoNetDateTimeMode TAdoNetColumnApi::GetColumnDateTimeMode() const {
  return Call<TAdoNetDateTimeMode>(&TEngineEntries::GetColumnDateTimeMode);
}

std::u16string TAdoNetColumnApi::GetColumnDefaultValue() const {
  return Call<std::u16string>(&TEngineEntries::GetColumnDefaultValue);
}

std::u16string TAdoNetColumnApi::GetColumnExpression() const {
  return Call<std::u16string>(&TEngineEntries::GetColumnExpression);
}

int32_t TAdoNetColumnApi::GetColumnMaxLength() const {
  return Call<int32_t>(&TEngineEntries::GetColumnMaxLength);
}

int32_t TAdoNetColumnApi::GetColumnOrdinal() const {
  return Call<int32_t>(&TEngineEntries::GetColumnOrdinal);
}

std::u16string TAdoNetColumnApi::GetColumnPrefix() const {
  return Call<std::u16string>(&TEngineEntries::GetColumnPrefix);
}

bool TAdoNetColumnApi::GetColumnReadOnly() const {
  return Call<bool>(&TEngineEntries::GetColumnReadOnly);
}

bool TAdoNetColumnApi::GetColumnUnique() const {
  return Call<bool>(&TEngineEntries::GetColumnUnique);
}

}  // namespace tazmir
