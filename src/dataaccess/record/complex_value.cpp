#include "dataaccess/record/complex_value.h"

#include "values/blob.h"
#include "values/nullable_object.h"
#include "values/string_heap.h"
#include "values/variant_object.h"

namespace tazmir {
namespace {

void ClearSlot(const TFieldSlot& slot) {
  slot.Set<void*>(nullptr);
  if (slot.LenBuf) StoreUnaligned<TValueLen>(slot.LenBuf, 0);
}

void CopyHeapValue(const TStoredValue& source, const TFieldSlot& dest, TStringHeap& heap) {
  ClearSlot(dest);
  if (!source.Content()) return;
  if (source.DataType == dtAnsiStringRef) return dest.SetText(source.Text<char>(), heap);
  if (source.DataType == dtWideStringRef) return dest.SetText(source.Text<char16_t>(), heap);
  dest.SetBytes(source.Bytes(), heap);
}

void CopyObject(TSharedObject* source, const TFieldSlot& dest) {
  TSharedObject* target = dest.Value().Object();
  if (source == target) return;
  if (dest.DataType == dtVariant && source && target) {
    static_cast<TVariantObject*>(target)->Value = static_cast<TVariantObject*>(source)->Value;
    return;
  }
  auto* assignable = dynamic_cast<TCRSharedObject*>(target);
  if (source && assignable) return assignable->Assign(CheckedCast<TCRSharedObject>(*source));
  dest.SetObject(Ref<TSharedObject>::Retain(source));
}

}  // namespace

void CreateComplexValue(const TFieldDesc& field, TRecordView record) {
  const TFieldSlot slot = record.Slot(field);
  ClearSlot(slot);
  if (field.IsBlob()) {
    auto blob = MakeRef<TCompressedBlob>(/*is_unicode=*/field.DataType() == dtWideMemo);
    blob->SetCached();
    slot.SetObject(std::move(blob));
  } else if (field.DataType() == dtVariant) {
    slot.SetObject(MakeRef<TVariantObject>());
  }
}

void RetainComplexValue(const TFieldDesc& field, TRecordView record, TStringHeap& heap) {
  const TStoredValue value = record.Value(field);
  if (IsHeapType(value.DataType)) {
    heap.AddRefStr(value.As<void*>());
  } else if (const TSharedObject* object = value.Object()) {
    object->AddRef();
  }
}

void ReleaseComplexValue(const TFieldDesc& field, TRecordView record, TStringHeap& heap) {
  const TFieldSlot slot = record.Slot(field);
  if (!IsHeapType(slot.DataType)) return slot.SetObject(nullptr);
  if (!heap.Empty()) heap.DisposeBuf(slot.Value().As<void*>());
  ClearSlot(slot);
}

void CopyComplexValue(const TFieldDesc& field, TRecordView source, TRecordView dest,
                      TStringHeap& heap) {
  if (field.IsBlob() || source == dest) return;
  if (IsHeapType(field.DataType())) {
    CopyHeapValue(source.Value(field), dest.Slot(field), heap);
  } else {
    CopyObject(source.Value(field).Object(), dest.Slot(field));
  }
}

}  // namespace tazmir
