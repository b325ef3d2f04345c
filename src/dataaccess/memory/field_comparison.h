// Compares with the fields of records, trimming texts as `data` does when it reads them. With
// `mapped`, a field is read as its mapped type.
#pragma once

#include "dataaccess/memory/value_comparison.h"
#include "dataaccess/record/record_fields.h"

namespace tazmir {

// The field must not be null.
[[nodiscard]] int CompareFieldValue(TRecordFields& data, const TStoredValue& value,
                                    const TFieldDesc& field, TRecordView record,
                                    TCompareOptions options = {}, bool mapped = false);

// These two order nulls.
[[nodiscard]] int CompareFieldValueWithNull(TRecordFields& data, const TFieldValue& value,
                                            const TFieldDesc& field, TRecordView record,
                                            TCompareOptions options = {}, bool mapped = false);
[[nodiscard]] int CompareRecordField(TRecordFields& data, TRecordView a, TRecordView b,
                                     const TFieldDesc& field, TCompareOptions options = {},
                                     bool mapped = false);

}  // namespace tazmir
