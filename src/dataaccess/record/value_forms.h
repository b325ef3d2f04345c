// Turns the stored form of a value into its client form or a variant, and back.
//
// The client form, which lies in the caller's buffer at any alignment, differs from the stored one
// for these types:
//
//   the text types, dtGuid          the units and a terminator, never a pointer
//   dtVarBytes, dtVarBytesRef       a TValueLen, then the bytes
//   dtUInt32, dtSingle              uint64_t, double
//   dtDate, dtTime, dtDateTime      TDayNumber, TTimeOfDay, TDateTimeMs
//   the blob types, dtVariant       a borrowed pointer to the object; writing copies its value
//
// A write that raises leaves the slot as it was.
#pragma once

#include "dataaccess/record/stored_value.h"
#include "runtime/variant.h"

namespace tazmir {

// Room for the client form of any value of up to `length` units.
[[nodiscard]] size_t GetClientSize(TDataType type, size_t length);

// Returns the value's length in units, 0 for a type without one. Raises ERangeError rather than
// overrun `dest`.
size_t ReadClientForm(const TStoredValue& value, ByteSpan dest);

// `source` is the whole value; a text comes without its terminator. What exceeds the slot's
// capacity is cut. A dtDouble is rounded to the slot's scale unless it comes from the database.
void WriteClientForm(const TFieldSlot& slot, ByteView source, TStringHeap& heap,
                     bool is_database_value = false);

struct TVariantReading {
  bool Trim = false;         // Drop a text's trailing blanks and NULs.
  bool UseRollback = false;  // Read a blob's rollback copy if it has one.
};

// Both raise EConvertError for a type without a variant form. Writing also does for a variant of
// the wrong kind and for a number out of the type's range. Text is cut, but bytes must fit.
[[nodiscard]] Variant ReadVariant(const TStoredValue& value, TVariantReading how = {});
void WriteVariant(const TFieldSlot& slot, const Variant& value, TStringHeap& heap,
                  bool is_database_value = false);

class TBlob;

// Null, or the bytes.
[[nodiscard]] Variant BlobToVariant(const TBlob& blob);

// Rounds halves away from zero. A scale of 0 or less leaves the value as it is.
[[nodiscard]] double RoundToScale(int scale, double value);

// The forms of a date and time outside a record: TDateTimeMs, TDateTime, TTimeOfDay, TDayNumber.
enum class TDateFormat { dfMSecs, dfDateTime, dfTime, dfDate };

// The client form of dtDate, dtTime or dtDateTime.
[[nodiscard]] constexpr TDateFormat DateFormatOf(TDataType type) {
  if (type == dtDate) return TDateFormat::dfDate;
  return type == dtTime ? TDateFormat::dfTime : TDateFormat::dfMSecs;
}

// Returns the number of bytes written.
size_t DateTimeToInternal(TDateTime value, ByteSpan dest, TDateFormat format);
[[nodiscard]] TDateTime InternalToDateTime(ByteView source, TDateFormat format);

}  // namespace tazmir
