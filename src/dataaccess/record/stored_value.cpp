#include "dataaccess/record/stored_value.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/utf.h"
#include "values/string_heap.h"

namespace tazmir {
namespace {

// `content` may be the slot's old value, so the old buffer goes last.
void StoreContent(const TFieldSlot& slot, ByteView content, size_t length, size_t terminator_size,
                  TStringHeap& heap) {
  const bool in_heap = IsHeapType(slot.DataType);
  uint8_t* dest = in_heap ? heap.AllocStr(content.size() + terminator_size) : slot.Data;
  CopyBytes(content, dest);
  std::fill_n(dest + content.size(), terminator_size, 0);
  if (in_heap) {
    heap.DisposeBuf(LoadUnaligned<void*>(slot.Data));
    slot.Set(dest);
  }
  StoreUnaligned(slot.LenBuf, static_cast<TValueLen>(length));
}

template <class Char>
void StoreText(const TFieldSlot& slot, std::basic_string_view<Char> text, TStringHeap& heap) {
  text = CutText(text, std::min(slot.Capacity, kMaxValueLen));
  StoreContent(slot, AsBytes(text), text.size(), sizeof(Char), heap);
}

}  // namespace

void TFieldSlot::SetText(std::string_view text, TStringHeap& heap) const {
  StoreText(*this, text, heap);
}

void TFieldSlot::SetText(std::u16string_view text, TStringHeap& heap) const {
  StoreText(*this, text, heap);
}

void TFieldSlot::SetBytes(ByteView bytes, TStringHeap& heap) const {
  const size_t room = IsHeapType(DataType) ? kMaxValueLen : std::min(Capacity, kMaxValueLen);
  TAZMIR_CHECK(bytes.size() <= room, "Invalid data size");
  StoreContent(*this, bytes, bytes.size(), 0, heap);
}

void TFieldSlot::SetObject(Ref<TSharedObject> object) const {
  const auto old_object = Ref<TSharedObject>::Adopt(Value().Object());
  Set(object.Detach());
}

}  // namespace tazmir
