#include "dataaccess/provider/param_desc.h"

#include "dataaccess/provider/connection.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

[[noreturn]] void RaiseNotEncryptable(TDataType type) {
  throw Exception(Format("Data type can't be encrypted: %d", ToUnderlying(type)));
}

TBytes BytesOf(const Variant& value) {
  const auto* bytes = value.GetIf<TBytes>();
  return bytes ? *bytes : ToBytes(value.To<std::string>());
}

}  // namespace

void TParamDesc::Assign(const TParamDesc& source) { about_ = source.about_; }

void TParamDesc::Clear() {
  SetArraySize(1);
  if (value_blob_) value_blob_->Clear();
}

int TParamDesc::GetConnectionIntAttribute(const TCRConnection& connection) {
  return connection.GetProp(prConnectionIntAttribute).To<int>();
}

void TParamDesc::SetDataType(TDataType type) {
  if (type == about_.data_type) return;
  ClearValue();
  DiscardArrayItems();
  about_.data_type = type;
}

void TParamDesc::SetSize(int size) {
  if (size == about_.size) return;
  DiscardArrayItems();
  about_.size = size;
}

void TParamDesc::SetArraySize(size_t count) {
  count = std::max<size_t>(count, 1);
  if (count == items_.size()) return;
  items_ = TVariantArray(count);
  value_blob_ = nullptr;
}

void TParamDesc::DiscardArrayItems() {
  if (IsArray()) items_ = TVariantArray(items_.size());
}

void TParamDesc::SetNull(bool is_null) {
  about_.is_null = is_null;
  if (!IsArray() && !GetObject()) items_[0] = is_null ? Variant(Null) : Variant();
}

Variant TParamDesc::GetValue() const { return IsArray() ? Variant(items_) : items_[0]; }

void TParamDesc::SetValue(Variant value) {
  if (auto* items = value.GetIf<TVariantArray>()) return SetValueArr(std::move(*items));
  SetArraySize(1);
  SetItemValue(0, std::move(value));
}

void TParamDesc::SetValueArr(TVariantArray items) {
  if (items.empty()) items.emplace_back(Null);
  items_ = std::move(items);
  value_blob_ = nullptr;
  about_.is_null = !IsArray() && items_[0].IsEmptyOrNull();
}

TSharedObject* TParamDesc::GetObject() const { return IsArray() ? nullptr : items_[0].GetObject(); }

void TParamDesc::SetObject(Ref<TSharedObject> object) {
  if (object && EncryptValueProc) object = EncryptBlob(CheckedCast<TBlob>(*object));
  SetArraySize(1);
  SetItemObject(0, std::move(object));
}

void TParamDesc::CheckIndex(size_t index) const {
  if (index >= items_.size()) throw ERangeError("Array index out of range");
}

bool TParamDesc::GetItemNull(size_t index) const {
  if (!IsArray()) return GetNull();
  const Variant& item = GetItemValue(index);
  const auto* blob = IsBlobDataType() ? item.GetObject<TBlob>() : nullptr;
  return blob ? blob->IsNull() : item.IsEmptyOrNull();
}

void TParamDesc::SetItemNull(size_t index, bool is_null) {
  if (!is_null) return;
  if (!IsArray()) {
    SetNull(true);
  } else if (!IsBlobDataType()) {
    SetItemValue(index, {});
  } else if (auto* blob = GetItemValue(index).GetObject<TBlob>()) {
    blob->Clear();
  }
}

const Variant& TParamDesc::GetItemValue(size_t index) const {
  CheckIndex(index);
  return items_[index];
}

void TParamDesc::SetItemValue(size_t index, Variant value) {
  CheckIndex(index);
  items_[index] = EncryptValueProc ? EncryptValue(std::move(value)) : std::move(value);
  if (!IsArray()) about_.is_null = items_[0].IsEmptyOrNull();
}

TSharedObject* TParamDesc::GetItemObject(size_t index) const {
  const Variant& item = GetItemValue(index);
  TAZMIR_CHECK(item.IsEmptyOrNull() || item.Is<Ref<TSharedObject>>());
  return item.GetObject();
}

void TParamDesc::SetItemObject(size_t index, Ref<TSharedObject> object) {
  CheckIndex(index);
  items_[index] = object ? Variant(std::move(object)) : Variant(Null);
}

bool TParamDesc::IsBlobDataType() const {
  return tazmir::IsBlobDataType(about_.data_type) || about_.data_type == dtObject;
}

void TParamDesc::CreateBlobValues() {
  if (!IsBlobDataType()) return;
  const auto new_blob = [this] { return MakeRef<TBlob>(about_.data_type == dtWideMemo); };
  if (IsArray()) {
    for (Variant& item : items_) {
      if (!item.GetObject()) item = new_blob();
    }
  } else if (!value_blob_ || !GetObject()) {
    value_blob_ = new_blob();
    SetObject(value_blob_);
  }
}

void TParamDesc::ClearValue() {
  if (!IsBlobDataType()) return;
  for (Variant& item : items_) {
    if (item.GetObject()) item = Null;
  }
  value_blob_ = nullptr;
}

Variant TParamDesc::EncryptValue(Variant value) const {
  if (value.IsEmptyOrNull()) return value;
  const TDataType type = about_.data_type;
  Variant encrypted;
  if (IsAnsiStringType(type)) {
    encrypted = EncryptValueProc(AsBytes(value.To<std::string>()), dtAnsiString);
  } else if (IsWideStringType(type)) {
    encrypted = EncryptValueProc(AsBytes(value.To<std::u16string>()), dtWideString);
  } else if ((IsBytesType(type) && type != dtBytesRef) || tazmir::IsBlobDataType(type)) {
    encrypted = EncryptValueProc(BytesOf(value), dtBytes);
  } else {
    RaiseNotEncryptable(type);
  }
  return encrypted.IsEmpty() ? value : encrypted;
}

Ref<TBlob> TParamDesc::EncryptBlob(const TBlob& blob) const {
  if (!tazmir::IsBlobDataType(about_.data_type)) RaiseNotEncryptable(about_.data_type);
  const TDataType text_kind = blob.IsUnicode() ? dtWideMemo : dtMemo;
  const Variant encrypted =
      EncryptValueProc(blob.GetAsBytes(), about_.data_type == dtBlob ? dtBytes : text_kind);

  Ref<TBlob> copy = blob.CreateEmpty();
  if (encrypted.IsEmpty()) {
    copy->Assign(blob);
  } else if (const auto* text = encrypted.GetIf<std::u16string>()) {
    copy->SetAsBytes(AsBytes(*text));
  } else {
    copy->SetAsBytes(BytesOf(encrypted));
  }
  return copy;
}

std::optional<size_t> TParamDescs::FindParamIndex(std::string_view name) const {
  for (size_t i = 0; i < Count(); ++i) {
    if ((*this)[i] && SameText(Items(i).GetName(), name)) return i;
  }
  return std::nullopt;
}

TParamDesc* TParamDescs::FindParam(std::string_view name) const {
  const auto index = FindParamIndex(name);
  return index ? &Items(*index) : nullptr;
}

TParamDesc& TParamDescs::ParamByName(std::string_view name) const {
  TParamDesc* param = FindParam(name);
  TAZMIR_CHECK(param);
  return *param;
}

}  // namespace tazmir
