// The ids that describe every value moving between records, converters, the engine and Python.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/bcd.h"
#include "runtime/bytes.h"
#include "runtime/guid.h"
#include "runtime/sql_timestamp_record.h"

namespace tazmir {

// The cell of a "Ref" type holds a pointer into a TStringHeap, that of an object type a pointer to
// a TSharedObject. Cells are not aligned.
enum class TDataType : uint16_t {
  dtUnknown = 0,
  dtAnsiString = 1,  // UTF-8, terminated.
  dtAnsiStringRef = 2,
  dtWideString = 3,  // UTF-16, terminated.
  dtWideStringRef = 4,
  dtAnsiFixedChar = 5,  // These two only describe a column; no value has their form.
  dtWideFixedChar = 6,
  dtInt8 = 7,
  dtInt16 = 8,
  dtInt32 = 9,
  dtInt64 = 10,
  dtUInt8 = 11,
  dtUInt16 = 12,
  dtUInt32 = 13,
  dtUInt64 = 14,
  dtSingle = 15,
  dtDouble = 16,
  dtExtended = 17,
  dtCurrency = 18,  // A plain double.
  dtBCD = 19,       // TCurrency.
  dtFmtBCD = 20,    // TBcd.
  dtDate = 21,      // A record holds these three as TDateTime. Elsewhere: TDayNumber,
  dtTime = 22,      // TTimeOfDay,
  dtDateTime = 23,  // TDateTimeMs.
  dtSQLTimeStamp = 24,
  dtSQLTimeStampOffset = 25,
  dtBoolean = 26,  // 16 bits; all but 0 is true.
  dtBytes = 27,
  dtVarBytes = 28,  // Outside a record, a 16-bit count comes before the bytes.
  dtBytesRef = 29,
  dtVarBytesRef = 30,
  dtBlob = 31,  // These three: TBlob.
  dtMemo = 32,
  dtWideMemo = 33,
  dtVariant = 34,  // TVariantObject.
  dtObject = 35,   // These four: TDBObject.
  dtNestedTable = 36,
  dtArray = 37,
  dtReference = 38,
  dtGuid = 39,  // Terminated 8-bit text, in braces.
  dtCursor = 40,
  dtXml = 41,
  dtVector = 42,  // From here to dtUInt8SparseVector: TCRVector.
  dtHalfVector = 43,
  dtFloatVector = 44,
  dtDoubleVector = 45,
  dtInt8Vector = 46,
  dtUInt8Vector = 47,
  dtBitVector = 48,
  dtSparseVector = 49,
  dtHalfSparseVector = 50,
  dtFloatSparseVector = 51,
  dtDoubleSparseVector = 52,
  dtInt8SparseVector = 53,
  dtUInt8SparseVector = 54,
  dtPythonTime = 251,
  dtPythonTimeStamp = 252,  // TSQLTimeStamp.
};

// The prefix already says what the names are, and tables of them read better without the type.
using enum TDataType;

// The length that a record keeps in front of a text or byte value.
using TValueLen = uint16_t;
inline constexpr size_t kMaxValueLen = UINT16_MAX;

constexpr bool IsAnsiStringType(TDataType type) {
  return type == dtAnsiString || type == dtAnsiStringRef;
}
constexpr bool IsWideStringType(TDataType type) {
  return type == dtWideString || type == dtWideStringRef;
}
constexpr bool IsStringType(TDataType type) {
  return IsAnsiStringType(type) || IsWideStringType(type);
}
constexpr bool IsIntegerType(TDataType type) { return type >= dtInt8 && type <= dtUInt64; }
constexpr bool IsFloatType(TDataType type) { return type >= dtSingle && type <= dtCurrency; }
constexpr bool IsDateTimeType(TDataType type) { return type >= dtDate && type <= dtDateTime; }
constexpr bool IsBytesType(TDataType type) { return type >= dtBytes && type <= dtVarBytesRef; }
constexpr bool IsBlobDataType(TDataType type) { return type >= dtBlob && type <= dtWideMemo; }
constexpr bool IsStructuredType(TDataType type) { return type >= dtObject && type <= dtReference; }
constexpr bool IsVectorType(TDataType type) {
  return type >= dtVector && type <= dtUInt8SparseVector;
}

// Whether a record keeps the value in its string heap. It never stores a dtBytesRef.
constexpr bool IsHeapType(TDataType type) {
  return type == dtAnsiStringRef || type == dtWideStringRef || type == dtVarBytesRef;
}

// Whether the slot in a record starts with a TValueLen.
constexpr bool HasValueLen(TDataType type) {
  return (type >= dtAnsiString && type <= dtWideFixedChar) || type == dtBytes ||
         type == dtVarBytes || type == dtVarBytesRef || type == dtGuid;
}

// The bytes of a slot in a record. `length` counts the units of a text or byte value.
constexpr size_t GetBufferSize(TDataType type, size_t length) {
  switch (type) {
    case dtAnsiString:
      return sizeof(TValueLen) + length + 1;
    case dtWideString:
      return sizeof(TValueLen) + (length + 1) * sizeof(char16_t);
    case dtBytes:
    case dtVarBytes:
      return sizeof(TValueLen) + length;
    case dtGuid:
      return sizeof(TValueLen) + kGuidTextSize + 1;
    case dtAnsiStringRef:
    case dtWideStringRef:
    case dtVarBytesRef:
      return sizeof(TValueLen) + sizeof(void*);
    case dtInt8:
    case dtInt16:
    case dtUInt8:
    case dtUInt16:
    case dtBoolean:
      return 2;
    case dtInt32:
    case dtUInt32:
    case dtSingle:
      return 4;
    case dtExtended:
      return kExtendedSize;
    case dtFmtBCD:
      return sizeof(TBcd);
    case dtSQLTimeStamp:
    case dtPythonTimeStamp:
      return sizeof(TSQLTimeStamp);
    case dtSQLTimeStampOffset:
      return sizeof(TSQLTimeStampOffset);
    case dtPythonTime:
      return 12;
    default:
      return 8;
  }
}

}  // namespace tazmir
