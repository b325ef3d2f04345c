#include "dataaccess/recordset/cr_field_desc.h"

#include <algorithm>

#include "dataaccess/record/value_forms.h"
#include "dataaccess/sql/sql_info.h"
#include "datatypemap/converter_dictionary.h"
#include "runtime/utility.h"

namespace tazmir {

void TCRFieldDesc::Assign(const TFieldDesc& source) {
  const auto* field = dynamic_cast<const TCRFieldDesc*>(&source);
  TAZMIR_CHECK(field);
  TFieldDesc::Assign(source);
  DBType = field->DBType;
  DBLength = field->DBLength;
  DBScale = field->DBScale;
  MapRule = field->MapRule;
  Converter = field->Converter;
  MapLength = field->GetLength();
  MapCapacity = field->MapCapacity;
  MapScale = field->MapScale;
  MapHasValueLen = field->MapHasValueLen;
}

TDataType TCRFieldDesc::GetDataType() const { return Converter ? Converter->DestType : DataType(); }

size_t TCRFieldDesc::GetClientSize() const {
  const size_t size = TFieldDesc::GetClientSize();
  if (!Converter) return size;
  const TDataType type = GetDataType() == dtBytesRef ? dtBytes : GetDataType();
  return std::max(size, tazmir::GetClientSize(type, MapCapacity));
}

bool TCRFieldDesc::MapsWholeValue() const {
  return Converter && IsBlobDataType(DataType()) && MapRule->FieldLength < 0 &&
         (IsStringType(GetDataType()) || IsBytesType(GetDataType()));
}

void TCRFieldDesc::ApplyReadOnly(bool value, const TCRTableInfo* table) {
  if (!IsDataField(*this)) return;
  const bool is_foreign = !TableInfo || TableInfo != table;
  if (value) {
    if (is_foreign) ReadOnly = true;
  } else {
    ReadOnly = false;
    if (is_foreign) Required = false;
  }
}

const std::string& TCRFieldDesc::GetActualFieldName(const TSQLInfo& sql_info,
                                                    bool always_quote) const {
  std::string& name = actual_name_cache_[always_quote];
  if (name.empty()) {
    const bool quote = always_quote || sql_info.QuotesNeeded(ActualName);
    name = quote ? sql_info.Quote(ActualName) : ActualName;
  }
  return name;
}

std::string GetDataTypeName(const TCRFieldDesc& field) {
  const TDBTypeInfo* info = DBTypeInfos().FindTypeInfo(field.DBType);
  return info ? info->TypeName : std::to_string(ToUnderlying(field.DataType()));
}

}  // namespace tazmir
