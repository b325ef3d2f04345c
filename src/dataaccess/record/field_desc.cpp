/*
 * Keeps a column's type, its cached traits and its sizes in step, and works out what depends on
 * them. Setting a type asks the type classes once and stores the answers, which the inline getters
 * then read. The free functions compare two fields' types and trace a child up to the top-level
 * field that holds it.
 */
#include "dataaccess/record/field_desc.h"

#include <algorithm>

#include "dataaccess/record/value_forms.h"
#include "runtime/exception.h"

namespace tazmir {

void TFieldDesc::Assign(const TFieldDesc& source) {
  Name = source.Name;
  ActualName = source.ActualName;
  data_type_ = source.data_type_;
  // Copied, not asked for again: the answers stay those of the source's type classes until
  // SetDataType runs here and consults this descriptor's own.
  traits_ = source.traits_;
  SubDataType = source.SubDataType;
  Length = source.Length;
  ByteCapacity = source.ByteCapacity;
  Scale = source.Scale;
  Size = source.Size;
  Required = source.Required;
  FieldNo = source.FieldNo;
  Offset = source.Offset;
  DataOffset = source.DataOffset;
  NullOffset = source.NullOffset;
  ChangedOffset = source.ChangedOffset;
  ChangedMask = source.ChangedMask;
}

void TFieldDesc::SetDataType(TDataType type) {
  data_type_ = type;
  traits_ = {.is_blob = type_classes_->IsBlobDataType(type),
             .is_complex = type_classes_->IsComplexDataType(type),
             .is_shared_object = type_classes_->IsSharedObjectDataType(type),
             .needs_external_buffer = type_classes_->NeedsExternalBuffer(type),
             .has_value_len = type_classes_->HasValueLen(type)};
}

void TFieldDesc::Describe(TDataType type, size_t length) {
  SetDataType(type);
  Length = length;
  // Drops any earlier reservation, so ReserveUtf8 must come after Describe, whose Length it
  // multiplies.
  ByteCapacity = 0;
  Size = GetBufferSize(type, length);
}

void TFieldDesc::ReserveUtf8() {
  // A surrogate pair takes 4 bytes for two units, so 3 per unit is enough: Length 10 reserves 30.
  constexpr size_t kMostBytesPerUtf16Unit = 3;
  ByteCapacity = std::min(Length * kMostBytesPerUtf16Unit, kMaxValueLen);
}

size_t TFieldDesc::GetClientSize() const {
  // A variant can put more bytes into the heap than the field declares.
  const size_t stored = data_type_ == dtVarBytesRef ? kMaxValueLen : Capacity();
  return std::max(tazmir::GetClientSize(data_type_, stored),
                  tazmir::GetClientSize(GetDataType(), GetLength()));
}

bool IsSameFieldType(const TFieldDesc& a, const TFieldDesc& b) {
  return a.DataType() == b.DataType() && !a.IsBlob() &&
         (a.DataType() != dtBytes || a.Length == b.Length);
}

TChildFieldPath GetChildFieldPath(const TFieldDesc& child) {
  TAZMIR_CHECK(child.HasParent());
  std::string path = child.Name;
  const TFieldDesc* ancestor = child.ParentField;
  for (; ancestor->HasParent(); ancestor = ancestor->ParentField) {
    path = ancestor->Name + (ancestor->DataType() == dtArray ? "" : ".") + path;
  }
  // For C under [2] under array A under R, the path grows from "C" to "[2].C" to "A[2].C"; R is
  // returned as the root and left out of the path.
  return {ancestor, std::move(path)};
}

}  // namespace tazmir
