// Which pairs of data types have a standard registration.
#pragma once

#include <bit>
#include <cstdint>

#include "runtime/enum_set.h"
#include "runtime/utility.h"
#include "values/data_type.h"

namespace tazmir::TDataConverters {

// Every type in the matrix has an id below this.
inline constexpr uint16_t kTypeIdLimit = ToUnderlying(dtGuid) + 1;

using TTypes = TEnumSet<TDataType>;

// The decimals have a set of their own because they are the only numbers that also convert to
// themselves: the destination can ask for another precision or scale.
inline constexpr TTypes kDecimals = {dtBCD, dtFmtBCD};
inline constexpr TTypes kNumbers =
    kDecimals | TTypes{dtBoolean, dtInt8,   dtInt16,  dtInt32,  dtInt64,    dtUInt8,   dtUInt16,
                       dtUInt32,  dtUInt64, dtSingle, dtDouble, dtExtended, dtCurrency};
inline constexpr TTypes kPlainDates = {dtDate, dtTime, dtDateTime};
inline constexpr TTypes kDates = kPlainDates | TTypes{dtSQLTimeStamp, dtSQLTimeStampOffset};
inline constexpr TTypes kStrings = {dtAnsiString, dtAnsiStringRef, dtWideString, dtWideStringRef};
inline constexpr TTypes kByteArrays = {dtBytes, dtVarBytes, dtBytesRef, dtVarBytesRef};
inline constexpr TTypes kMemos = {dtMemo, dtWideMemo};

// The types as which a value stored as `source` can be presented.
constexpr TTypes DestinationsOf(TDataType source) {
  // The tests below run from narrow to wide sets, and the first match decides. dtDateTime is also
  // in kPlainDates, and the plain dates are also in kDates, so another order would give them the
  // wrong destinations.
  const TTypes self = {source};
  const TTypes fixed = kNumbers | kDates;
  const TTypes variant = {dtVariant};
  const TTypes guid = {dtGuid};
  // dtBytesRef is left out here, so only byte arrays and memos, which add kByteArrays themselves,
  // can reach it.
  const TTypes always = kStrings | (kByteArrays - TTypes{dtBytesRef});

  // For dtInt32 this gives 4 strings, 3 byte arrays, 14 other numbers and dtVariant, 22 in all.
  // For dtBCD, kDecimals puts the type itself back, which makes 23.
  if (kNumbers.Contains(source)) return always | (kNumbers - self) | kDecimals | variant;
  if (source == dtDateTime) return always | (kDates - self) | variant;
  // A date and a time convert neither to themselves nor to each other, only to the three types
  // that hold both parts.
  if (kPlainDates.Contains(source)) return always | (kDates - TTypes{dtDate, dtTime}) | variant;
  // Only the two SQL timestamps get this far; unlike the plain dates they have no pair with
  // dtVariant.
  if (kDates.Contains(source)) return always | (kDates - self);
  if (kStrings.Contains(source)) return always | fixed | kMemos | variant | guid;
  if (kByteArrays.Contains(source)) {
    return always | fixed | kByteArrays | TTypes{dtBlob} | variant | guid;
  }
  if (source == dtBlob) return always | fixed | kMemos | variant;
  if (kMemos.Contains(source)) return always | fixed | kByteArrays | (kMemos - self);
  if (source == dtVariant) return always | kNumbers | kPlainDates;
  if (source == dtGuid) return always;
  // An id outside the matrix has no destinations, so callers may pass any type.
  return {};
}

constexpr bool IsRegistered(TDataType source, TDataType dest) {
  return DestinationsOf(source).Contains(dest);
}

// Walks every id below the limit. Ids that name no type in the matrix give an empty set and add
// nothing.
constexpr int RegistrationCount() {
  int count = 0;
  for (uint16_t id = 0; id < kTypeIdLimit; ++id) {
    count += std::popcount(DestinationsOf(TDataType{id}).Bits());
  }
  return count;
}
// Pins the total, so an unintended change to a set stops the build. A deliberate change needs a
// new number here.
static_assert(RegistrationCount() == 756);

}  // namespace tazmir::TDataConverters
