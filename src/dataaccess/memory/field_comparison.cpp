/*
 * Compares a given value, or the field of one record, with the same field of another record.
 * CompareRecordField reads the first side and passes it on, the null check may settle the order,
 * and otherwise CompareFieldValue reads the second side and compares.
 */
#include "dataaccess/memory/field_comparison.h"

namespace tazmir {
namespace {

TFieldValue ValueOf(TRecordFields& data, const TFieldDesc& field, TRecordView record, bool mapped) {
  return mapped ? data.GetMappedFieldBuf(field, record) : data.GetFieldBuf(field, record);
}

}  // namespace

int CompareFieldValue(TRecordFields& data, const TStoredValue& value, const TFieldDesc& field,
                      TRecordView record, TCompareOptions options, bool mapped) {
  const TFieldValue other = ValueOf(data, field, record, mapped);
  // The record's field decides about trimming, not the given value.
  return InternalCompareFieldValue(value, other, options, data.Trims(other.Fixed));
}

int CompareFieldValueWithNull(TRecordFields& data, const TFieldValue& value,
                              const TFieldDesc& field, TRecordView record, TCompareOptions options,
                              bool mapped) {
  // A result here means that nulls settled the order. Without one, the values themselves are
  // compared.
  if (const auto order = CompareNulls(value.IsNull, data.GetNull(field, record), options)) {
    return *order;
  }
  return CompareFieldValue(data, value, field, record, options, mapped);
}

int CompareRecordField(TRecordFields& data, TRecordView a, TRecordView b, const TFieldDesc& field,
                       TCompareOptions options, bool mapped) {
  const TFieldValue value = ValueOf(data, field, a, mapped);
  return CompareFieldValueWithNull(data, value, field, b, options, mapped);
}

}  // namespace tazmir
