// Moves the values of a field that has a Converter between its stored and its mapped type. A value
// that does not survive raises EDataMappingError, unless the field's rule ignores errors.
#pragma once

#include "dataaccess/record/stored_value.h"
#include "dataaccess/recordset/cr_field_desc.h"

namespace tazmir {

// Holds the last value that was read through it, and reuses its memory for the next.
class TMappedValue {
 public:
  // Returns the stored form of the mapped type. Text and bytes are always in place, so a type that
  // would lie in the heap comes as its twin, and their length may be beyond 16 bits.
  [[nodiscard]] TStoredValue Read(const TCRFieldDesc& field, const TStoredValue& stored,
                                  TStringHeap& heap);

 private:
  void PrepareCell(TDataType type, size_t room);
  void MoveOutOfHeap(TDataType type, size_t length, TStringHeap& heap);

  TBytes cell_;
  Ref<TSharedObject> object_;  // The blob or variant holder that the cell points at.
};

// `value` is in the client form of the mapped type. A failure leaves the slot as it was.
void WriteMappedValue(const TCRFieldDesc& field, const TFieldSlot& slot, ByteView value,
                      TStringHeap& heap);

}  // namespace tazmir
