// The data types of a fixed size, as C++ types.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>

#include "datatypemap/routines/outcome.h"
#include "values/data_type.h"

namespace tazmir::TDataConverters {

// dtCurrency has no kind of its own: it is converted as dtDouble.
template <TDataType>
struct Kind {};

// clang-format off
template <> struct Kind<dtBoolean>            { using Value = bool; };
template <> struct Kind<dtInt8>               { using Value = int8_t; };
template <> struct Kind<dtInt16>              { using Value = int16_t; };
template <> struct Kind<dtInt32>              { using Value = int32_t; };
template <> struct Kind<dtInt64>              { using Value = int64_t; };
template <> struct Kind<dtUInt8>              { using Value = uint8_t; };
template <> struct Kind<dtUInt16>             { using Value = uint16_t; };
template <> struct Kind<dtUInt32>             { using Value = uint32_t; };
template <> struct Kind<dtUInt64>             { using Value = uint64_t; };
template <> struct Kind<dtSingle>             { using Value = float; };
template <> struct Kind<dtDouble>             { using Value = double; };
template <> struct Kind<dtExtended>           { using Value = long double; };
// dtBCD is held as TCurrency and not as TBcd, which belongs to dtFmtBCD alone, so the two decimals
// take different branches wherever code tests the C++ type.
template <> struct Kind<dtBCD>                { using Value = TCurrency; };
template <> struct Kind<dtFmtBCD>             { using Value = TBcd; };
template <> struct Kind<dtDate>               { using Value = TDayNumber; };
template <> struct Kind<dtTime>               { using Value = TTimeOfDay; };
template <> struct Kind<dtDateTime>           { using Value = TDateTimeMs; };
template <> struct Kind<dtSQLTimeStamp>       { using Value = TSQLTimeStamp; };
template <> struct Kind<dtSQLTimeStampOffset> { using Value = TSQLTimeStampOffset; };
// clang-format on

template <TDataType Type>
using ValueOf = typename Kind<Type>::Value;

// The primary Kind template has no Value, so for a type without a specialization, such as
// dtCurrency, the concept is simply false instead of a compile error.
template <TDataType Type>
concept FixedSize = requires {
  typename ValueOf<Type>;
};

// Types that are written from the text of a value.
template <TDataType Type>
concept Textual = IsStringType(Type) || Type == dtMemo || Type == dtWideMemo;

using TBooleanWord = int16_t;

// The bytes that a value takes in its cell.
template <class T>
inline constexpr size_t kWidth = sizeof(T);
// A boolean cell holds a 16-bit word, so sizeof(bool) would give the wrong number of bytes to
// read, write or skip.
template <>
inline constexpr size_t kWidth<bool> = sizeof(TBooleanWord);
// The size of a long double in memory may include padding, so the width in the cell comes from
// kExtendedSize.
template <>
inline constexpr size_t kWidth<long double> = kExtendedSize;

// Reads kWidth<T> bytes at any alignment. A plain dereference would need an aligned cell, which
// callers don't promise.
template <class T>
[[nodiscard]] T Load(const void* cell) {
  if constexpr (std::same_as<T, bool>) {
    // Any nonzero word counts as true, although Store writes only -1. A cell with 1 therefore
    // loads as true and would be stored again as -1.
    return LoadUnaligned<TBooleanWord>(cell) != 0;
  } else if constexpr (std::same_as<T, long double>) {
    return LoadExtended(cell);
  } else {
    return LoadUnaligned<T>(cell);
  }
}

// The end of every conversion to a fixed size.
template <class T>
TConvertStatus Store(const TOutcome<T>& outcome, TConvertInfo& info) {
  // When a failure may not be written, this return leaves Dest as it was. Otherwise the outcome
  // already carries the fallback, which is written like any other value.
  if (!MayWrite(outcome.status, info)) return outcome.status;
  if constexpr (std::same_as<T, bool>) {
    StoreUnaligned<TBooleanWord>(info.Dest, outcome.value ? -1 : 0);
  } else {
    // A byte copy works at any alignment of Dest. It copies kWidth<T> bytes rather than sizeof(T),
    // so that a long double doesn't overrun its cell.
    std::memcpy(info.Dest, &outcome.value, kWidth<T>);
  }
  // A failure is returned even after its fallback was written, so the caller still learns of the
  // loss.
  return outcome.status;
}

// Takes the width from T and ignores SourceLength. The result is a view of Source and not a copy,
// so where Source and Dest are one buffer it must be read before anything is written to Dest.
template <class T>
[[nodiscard]] ByteView SourceImage(const TConvertInfo& info) {
  return {static_cast<const uint8_t*>(info.Source), kWidth<T>};
}

}  // namespace tazmir::TDataConverters
