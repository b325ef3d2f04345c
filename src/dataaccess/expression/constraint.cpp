/*
 * Tests values and records against parsed conditions. CheckRecordConstraints tests a whole record,
 * while TFieldConstraint::Check tests one value before it is stored. FindField notes the alias and
 * any use of other fields as names are looked up, and Check relies on both.
 */
#include "dataaccess/expression/constraint.h"

#include <algorithm>

#include "dataaccess/expression/evaluator.h"
#include "foundation/text/collation.h"

namespace tazmir {
namespace {

// The way from the client form to a variant leads through the stored form.
Variant ClientValueAsVariant(TRecordFields& data, const TFieldDesc& field, ByteView value) {
  const TDataType type = InPlaceType(field.GetDataType());
  if (field.IsComplex() || IsBlobDataType(type) || type == dtVariant) {
    TAZMIR_CHECK(value.size() >= sizeof(void*), "Invalid data size");
    return data.GetFieldAsVariant({value.data(), 0, type});
  }
  // A GUID gets room for its full text whatever the length of the value.
  const size_t capacity = type == dtGuid ? kGuidTextSize : std::min(value.size(), kMaxValueLen);
  TBytes cell(GetBufferSize(type, capacity));
  TFieldSlot slot{.Data = cell.data(), .DataType = type, .Capacity = capacity};
  // The length stands at the front of the buffer, so the data has to start after it.
  if (HasValueLen(type)) {
    slot.LenBuf = slot.Data;
    slot.Data += sizeof(TValueLen);
  }
  WriteClientForm(slot, value, data.StringHeap());
  TStoredValue stored = slot.Value();
  stored.Fixed = field.Fixed;
  return data.GetFieldAsVariant(stored);
}

}  // namespace

void CheckRecordConstraints(TRecordFields& data, TRecordView record,
                            std::span<const TConstraint* const> constraints) {
  for (const TConstraint* constraint : constraints) {
    if (!constraint->Accepts(data, record)) throw Exception(constraint->ErrorMessage);
  }
}

void TFieldConstraint::FreeExpression() {
  TConstraint::FreeExpression();
  alias_name_.clear();
  // Both notes belong to the old text; a kept alias would stop the next text from choosing its
  // own.
  uses_other_fields_ = false;
}

const TFieldDesc* TFieldConstraint::FindField(std::string_view name) {
  if (const TFieldDesc* field = TConstraint::FindField(name)) {
    if (field != &field_) uses_other_fields_ = true;
    return field;
  }
  if (alias_name_.empty()) alias_name_ = name;
  // Once "x" is the alias, an unknown "y" gives null.
  return CollateText(name, alias_name_) == 0 ? &field_ : nullptr;
}

void TFieldConstraint::Check(TRecordFields& data, const TFieldDesc& field, TRecordView /*record*/,
                             std::optional<ByteView> value) const {
  if (!Root() || uses_other_fields_) return;
  const Variant new_value = value ? ClientValueAsVariant(data, field, *value) : Variant(Null);
  // The reader can ignore its argument, since each field in this tree is field_. A null fails "x >
  // 0", because that comparison is false.
  if (!IsSatisfied(*Root(), [&](const TFieldDesc&) { return new_value; })) {
    throw Exception(ErrorMessage);
  }
}

}  // namespace tazmir
