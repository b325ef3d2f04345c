// A value in the form that a record holds: read through a TStoredValue, written through a
// TFieldSlot. Both only point at memory that someone else owns. UTF-16 text must lie at an even
// address; nothing else needs alignment.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/shared_object.h"
#include "values/data_type.h"

namespace tazmir {

class TStringHeap;

struct TStoredValue {
  const uint8_t* Data = nullptr;  // Behind the length prefix.
  size_t Length = 0;              // In units; 0 for a type without a length.
  TDataType DataType = dtUnknown;
  bool Fixed = false;

  // A value of fixed size. The date and time types are all TDateTime here.
  template <class T>
  [[nodiscard]] T As() const {
    return LoadUnaligned<T>(Data);
  }

  // A text or byte value, in place or in the heap.
  template <class Char>
  [[nodiscard]] std::basic_string_view<Char> Text() const {
    return {reinterpret_cast<const Char*>(Content()), Length};
  }
  [[nodiscard]] ByteView Bytes() const { return {Content(), Length}; }

  // The object in the cell, or null. The cell keeps its reference.
  template <class T = TSharedObject>
  [[nodiscard]] T* Object() const {
    return static_cast<T*>(As<TSharedObject*>());
  }

  [[nodiscard]] const uint8_t* Content() const {
    return IsHeapType(DataType) ? As<const uint8_t*>() : Data;
  }
};

// A field's value that need not lie in the record: a mapped one, or that of a child field.
struct TFieldValue : TStoredValue {
  bool IsNull = false;                // Data may then be null.
  std::shared_ptr<const void> Owner;  // Keeps a temporary copy alive; empty when there is none.
};

struct TFieldSlot {
  uint8_t* Data = nullptr;
  uint8_t* LenBuf = nullptr;  // The TValueLen, for a type that has one.
  TDataType DataType = dtUnknown;
  size_t Capacity = 0;  // In units, without the terminator.
  int Scale = 0;

  template <class T>
  void Set(const T& value) const {
    StoreUnaligned(Data, value);
  }

  // Store a value with its length, in place or in `heap`, and give up the heap buffer that was
  // there. Text is cut to Capacity between two characters. Bytes must fit.
  void SetText(std::string_view text, TStringHeap& heap) const;
  void SetText(std::u16string_view text, TStringHeap& heap) const;
  void SetBytes(ByteView bytes, TStringHeap& heap) const;

  // Puts a reference into the cell and releases the one that was there.
  void SetObject(Ref<TSharedObject> object) const;

  [[nodiscard]] TStoredValue Value() const {
    return {Data, LenBuf ? size_t{LoadUnaligned<TValueLen>(LenBuf)} : 0, DataType};
  }
};

// The type that holds in place what `type` holds in the heap; any other type is its own.
[[nodiscard]] constexpr TDataType InPlaceType(TDataType type) {
  if (type == dtAnsiStringRef) return dtAnsiString;
  if (type == dtWideStringRef) return dtWideString;
  return type == dtVarBytesRef ? dtVarBytes : type;
}

}  // namespace tazmir
