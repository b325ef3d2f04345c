#include "dataaccess/record/record_fields.h"

#include <algorithm>

#include "dataaccess/record/complex_value.h"
#include "runtime/format.h"
#include "runtime/utf.h"
#include "runtime/utility.h"
#include "values/blob.h"
#include "values/line_breaks.h"

namespace tazmir {
namespace {

// Trims the terminated text in a client's buffer, and returns its new length.
template <class Char>
size_t TrimClientText(ByteSpan buffer, size_t length) {
  const auto unit = [&](size_t index) { return &buffer[index * sizeof(Char)]; };
  for (; length > 0; --length) {
    const Char last = LoadUnaligned<Char>(unit(length - 1));
    if (last != ' ' && last != 0) break;
    StoreUnaligned(unit(length - 1), Char());
  }
  return length;
}

template <class Char>
size_t ReadWithCR(const TStoredValue& value, size_t capacity, ByteSpan dest) {
  const std::basic_string_view<Char> text = value.Text<Char>();
  const std::basic_string<Char> converted = AddCR(text.substr(0, text.find(Char())));
  const auto kept = CutText(converted, capacity);
  return ReadClientForm({AsBytes(kept).data(), kept.size(), InPlaceType(value.DataType)}, dest);
}

// The structured object that holds a child's value, if the record has one.
TDBObject* RootObject(const TChildFieldPath& path, TRecordView record) {
  return dynamic_cast<TDBObject*>(record.Value(*path.RootField).Object());
}

void CheckIsBlob(const TFieldDesc& field) {
  if (!field.IsBlob()) throw Exception("Field is not BLOB");
}

// How many bytes of a client form are the value, without a terminator.
size_t ClientValueSize(TDataType type, size_t length, size_t buffer_size) {
  if (type == dtWideString) return length * sizeof(char16_t);
  if (type == dtVarBytes) return sizeof(TValueLen) + length;
  return HasValueLen(type) ? length : buffer_size;
}

}  // namespace

bool TRecordFields::HasFieldOfTypes(std::initializer_list<TDataType> types) const {
  return std::ranges::any_of(FieldDescs(), [&](const TFieldDesc* field) {
    return std::ranges::find(types, field->DataType()) != types.end();
  });
}

bool TRecordFields::CheckBlobNull(const TFieldDesc& field, TRecordView record) {
  const TBlob* blob = record.Value(field).Object<TBlob>();
  if (!blob || blob->IsEmpty()) return true;
  SetNull(field, record, false);
  return false;
}

void TRecordFields::SetNull(const TFieldDesc& field, TRecordView record, bool value) {
  if (field.HasParent()) {
    if (value) PutChildField(field, record, std::nullopt);
    return;
  }
  record.SetNull(field, value);
  if (!value || !field.IsBlob()) return;
  if (TBlob* blob = record.Value(field).Object<TBlob>()) blob->Clear();
}

TRecordFields::FieldData TRecordFields::GetFieldData(const TFieldDesc& field, TRecordView record,
                                                     ByteSpan dest, bool need_convert) {
  const TFieldValue value = GetFieldBuf(field, record);
  if (!value.Data || (value.IsNull && !field.IsSharedObject())) return {0, value.IsNull};

  size_t length = GetFieldDataBuf(field, value, dest, need_convert);
  if (value.IsNull) return {length, true};

  const TDataType type = need_convert ? field.GetDataType() : field.DataType();
  if (IsAnsiStringType(type) && Trims(field.Fixed)) {
    length = TrimClientText<char>(dest, length);
  } else if (IsWideStringType(type) && Trims(field.Fixed)) {
    length = TrimClientText<char16_t>(dest, length);
  } else if (type == dtBytes) {
    const size_t end = std::min(need_convert ? field.GetLength() : field.Length, dest.size());
    if (length < end) std::ranges::fill(dest.subspan(length, end - length), 0);
  }
  return {length, false};
}

size_t TRecordFields::GetFieldDataBuf(const TFieldDesc& field, const TStoredValue& value,
                                      ByteSpan dest, bool /*need_convert*/) {
  if (!IsStringType(value.DataType) || !NeedConvertEOL()) return ReadClientForm(value, dest);
  return IsAnsiStringType(value.DataType) ? ReadWithCR<char>(value, field.Capacity(), dest)
                                          : ReadWithCR<char16_t>(value, field.Capacity(), dest);
}

void TRecordFields::PutFieldData(const TFieldDesc& field, TRecordView record,
                                 std::optional<ByteView> value, bool need_convert,
                                 bool is_database_value) {
  if (field.Constraint) field.Constraint->Check(*this, field, record, value);
  if (!value) {
    SetNull(field, record, true);
  } else if (field.HasParent()) {
    return PutChildField(field, record, value);
  } else {
    PutFieldDataBuf(field, record.Slot(field), *value, need_convert, is_database_value);
    const bool is_empty_text = IsStringType(field.DataType()) && record.Value(field).Length == 0;
    SetNull(field, record, is_empty_text && empty_str_to_null_);
  }
  SetChanged(field, record, true);
}

void TRecordFields::PutFieldDataBuf(const TFieldDesc& field, const TFieldSlot& slot, ByteView value,
                                    bool /*need_convert*/, bool is_database_value) {
  if (!field.IsComplex()) return WriteClientForm(slot, value, StringHeap(), is_database_value);
  TAZMIR_CHECK(value.size() >= sizeof(void*), "Invalid data size");
  slot.SetObject(Ref<TSharedObject>::Retain(LoadUnaligned<TSharedObject*>(value.data())));
}

TFieldValue TRecordFields::GetFieldBuf(const TFieldDesc& field, TRecordView record) {
  const bool is_null = GetNull(field, record);  // First, for it may fetch the record.
  if (!field.HasParent()) return {record.Value(field), is_null, {}};
  TFieldValue value = GetChildField(field, record);
  value.IsNull = is_null || !value.Data;
  return value;
}

TFieldValue TRecordFields::GetMappedFieldBuf(const TFieldDesc& field, TRecordView record) {
  TFieldValue value = GetFieldBuf(field, record);
  if (field.HasParent() || value.IsNull) return value;
  return GetMappedDataBuf(field, std::move(value));
}

TFieldValue TRecordFields::GetMappedDataBuf(const TFieldDesc&, TFieldValue value) { return value; }

Variant TRecordFields::GetRecordFieldAsVariant(const TFieldDesc& field, TRecordView record,
                                               bool use_rollback) {
  const TFieldValue value = GetFieldBuf(field, record);
  return value.IsNull ? Variant(Null) : GetFieldAsVariant(value, use_rollback);
}

Variant TRecordFields::GetMappedFieldAsVariant(const TFieldDesc& field, TRecordView record,
                                               bool use_rollback, bool client_form) {
  TFieldValue value = GetMappedFieldBuf(field, record);
  if (client_form) value.DataType = InPlaceType(value.DataType);
  return value.IsNull ? Variant(Null) : GetFieldAsVariant(value, use_rollback);
}

Variant TRecordFields::GetMappedDataAsVariant(const TFieldDesc& field, const TStoredValue& value,
                                              bool use_rollback, bool client_form) {
  TFieldValue mapped = GetMappedDataBuf(field, {value, false, {}});
  if (client_form) mapped.DataType = InPlaceType(mapped.DataType);
  return GetFieldAsVariant(mapped, use_rollback);
}

void TRecordFields::PutRecordFieldAsVariant(const TFieldDesc& field, TRecordView record,
                                            const Variant& value, bool is_database_value) {
  if (value.IsEmptyOrNull()) {
    SetNull(field, record, true);
  } else if (field.HasParent()) {
    PutChildFieldAsVariant(field, record, value, is_database_value);
  } else {
    PutFieldAsVariant(record.Slot(field), value, is_database_value);
    SetNull(field, record, false);
  }
  SetChanged(field, record, true);
}

// The object takes the client form, and the way there leads through a record of one field.
void TRecordFields::PutChildFieldAsVariant(const TFieldDesc& field, TRecordView record,
                                           const Variant& value, bool is_database_value) {
  TFieldDescs fields;
  TFieldDesc& twin = fields.Add(std::make_unique<TFieldDesc>());
  twin.Describe(InPlaceType(field.DataType()), field.Capacity());
  twin.Scale = field.Scale;
  const TRecordBuffer scratch = TRecordLayout(fields).AllocRecBuf();
  const bool has_object = twin.NeedsExternalBuffer();
  if (has_object) CreateComplexValue(twin, scratch);
  const ScopeExit release([&] {
    if (has_object) ReleaseComplexValue(twin, scratch, StringHeap());
  });

  PutFieldAsVariant(scratch.View().Slot(twin), value, is_database_value);
  TBytes client(twin.GetClientSize());
  const size_t length = ReadClientForm(scratch.View().Value(twin), client);
  client.resize(ClientValueSize(twin.DataType(), length, client.size()));
  PutChildField(field, record, client);
}

TSharedObject* TRecordFields::GetFieldObject(const TFieldDesc& field, TRecordView record) {
  const TFieldValue value = GetFieldBuf(field, record);
  return value.Data ? value.Object() : nullptr;
}

TBlob& TRecordFields::GetBlob(const TFieldDesc& field, TRecordView record) {
  CheckIsBlob(field);
  TSharedObject* object = GetFieldObject(field, record);
  TAZMIR_CHECK(object, Format("Object for field %s (%d) = nil", field.Name, field.FieldNo - 1));
  return CheckedCast<TBlob>(*object);
}

void TRecordFields::SetBlob(const TFieldDesc& field, TRecordView record, Ref<TBlob> blob) const {
  CheckIsBlob(field);
  TAZMIR_CHECK(!field.HasParent());
  record.Slot(field).SetObject(std::move(blob));
}

TFieldValue TRecordFields::GetChildField(const TFieldDesc& field, TRecordView record) const {
  const TChildFieldPath path = GetChildFieldPath(field);
  const TDBObject* object = RootObject(path, record);
  TFieldValue value = object ? object->GetAttributeValue(path.Path) : TFieldValue();
  value.IsNull = value.IsNull || !value.Data;
  value.DataType = field.DataType();
  value.Fixed = field.Fixed;
  return value;
}

bool TRecordFields::GetChildFieldIsNull(const TFieldDesc& field, TRecordView record) const {
  const TChildFieldPath path = GetChildFieldPath(field);
  const TDBObject* object = RootObject(path, record);
  if (object && !object->GetAttrIsNull(path.Path)) return false;
  if (!field.IsBlob()) return true;
  const TFieldValue value = GetChildField(field, record);
  const TBlob* blob = value.Data ? value.Object<TBlob>() : nullptr;
  return !blob || blob->IsEmpty();
}

void TRecordFields::PutChildField(const TFieldDesc& field, TRecordView record,
                                  std::optional<ByteView> value) const {
  const TChildFieldPath path = GetChildFieldPath(field);
  if (TDBObject* object = RootObject(path, record)) object->SetAttributeValue(path.Path, value);
}

}  // namespace tazmir
