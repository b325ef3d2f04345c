// The contract between a converter and its caller.
//
// A converter reads one value at Source and writes it, in another data type, at Dest. A loss or a
// bad value is reported as a status. The destination then stays as it was, unless
// IgnoreConvertErrors is set: in that case it receives a fallback (the cut text, the nearest bound,
// zero, 1899-12-30) and the status is returned all the same.
//
// The form of a value, at any alignment:
//
//   dtAnsiString, dtWideString    the units, followed by a zero unit when written
//   dtBytes                       the bytes
//   dtVarBytes                    an unsigned 16-bit count, then the bytes
//   the ...Ref twins of these     a pointer to that form in the string heap, or null
//   dtBlob, dtMemo, dtWideMemo    a pointer to a live TBlob, also in a destination
//   dtVariant                     a pointer to a live TVariantObject, also in a destination
//   dtGuid                        38 characters and a zero byte
//   dtDate, dtTime, dtDateTime    TDayNumber, TTimeOfDay, TDateTimeMs (records hold TDateTime)
//   dtCurrency, dtBCD, dtFmtBCD   double, TCurrency, TBcd
//   dtBoolean                     16 bits; true is written as -1
//
// Source and Dest may be one buffer. Objects in cells are borrowed, with one twist: the get between
// two large-object types lends the source's blob by storing its address at Dest, uncounted. So
// release the blob that you put into the cell, never the one that you find there.
//
// EConvertError is raised, whatever IgnoreConvertErrors says, for a dtFmtBCD beyond 64 bits on its
// way to an integer, for a stray "a" in Format, and for a few dates that pass as valid but name no
// day. Converters keep no state, so they run on any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/format_settings.h"

namespace tazmir {

class TStringHeap;

enum class TConvertStatus : uint8_t {
  csSuccess,
  csBinaryTruncated,
  csStringTruncated,
  csDataTruncated,
  csFractionTruncated,
  csInvalidBinaryValue,
  csInvalidBlobValue,
  csInvalidDataMapping,
  csInvalidValueScale,
  csValueOverflow,
  csValueOutOfRange,
  csInvalidBooleanValue,
  csInvalidGUIDValue,
  csInvalidIntervalValue,
  csInvalidDateTimeValue,
  csInvalidSQLTimeStampValue,
  csInvalidIntegerValue,
  csInvalidNumericValue,
};

// One conversion. The caller owns everything it refers to. Offsets and lengths count bytes, or
// 16-bit units for UTF-16, from the start of the value; offsets are never negative.
struct TConvertInfo {
  TStringHeap* StringHeap = nullptr;  // For by-reference destinations.

  const void* Source = nullptr;
  int32_t SourceOffset = 0;
  // In: the length of a text or of unprefixed bytes. When it is negative, a copy between texts of
  // one width looks for the terminator and all others see an empty value.
  // Out, for a destination that has a length: what there was to write.
  int32_t SourceLength = 0;
  int32_t SourceScale = 0;  // The digits of a timestamp's fraction that its text shows.

  void* Dest = nullptr;
  int32_t DestOffset = 0;  // So many units of the old value stay.
  // In: the room, not counting a terminator or a prefix (0 is no limit for a large object), or the
  // precision of a decimal. Out, for a destination that has a length: the length of its value.
  int32_t DestLength = 0;
  int32_t DestScale = 0;  // Of a decimal. With a precision of 0, a scale of 0 sets no limit.

  bool IgnoreConvertErrors = false;
  std::string_view Format;  // Of a date or time; empty for the default.
  // Read only between dtSQLTimeStamp and text.
  const TFormatSettings* FormatSettings = &kDefaultFormatSettings;
};

using TConvertProcedure = TConvertStatus (*)(TConvertInfo& info);

// A format whose "%s" takes the offending value; empty for csSuccess.
[[nodiscard]] std::string_view ConvertStatusMessage(TConvertStatus status);

// Raises the EDataMappingError for a field whose value, shown as `value_text`, failed to convert.
[[noreturn]] void RaiseDataMappingError(std::string_view field_name, TConvertStatus status,
                                        std::string_view value_text);

}  // namespace tazmir
