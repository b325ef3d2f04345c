// Memory images to the types of a fixed size, for the four byte types and dtBlob.
#pragma once

#include <array>
#include <concepts>

#include "datatypemap/convert/kind.h"
#include "datatypemap/routines/date_forms.h"
#include "datatypemap/routines/numeric_range.h"

namespace tazmir::TDataConverters {

[[nodiscard]] constexpr bool IsWellFormed(const TBcd& value) {
  for (int i = 0; i < value.Precision; ++i) {
    if (i == TBcd::kMaxDigits || value.Digit(i) > 9) return false;
  }
  return true;
}

// An image of the wrong size, which is cut or filled with zeros, has the status `bad_image`. Types
// with bit patterns that mean nothing then have their value checked.
template <class To>
[[nodiscard]] TOutcome<To> FromImage(ByteView image, TConvertStatus bad_image, bool ignore) {
  std::array<uint8_t, kWidth<To>> bytes{};
  CopyBytes(image.first(std::min(image.size(), bytes.size())), bytes.data());
  const TOutcome<To> read{Load<To>(bytes.data()),
                          image.size() == bytes.size() ? csSuccess : bad_image};
  if (read.Failed() && !ignore) return read;

  if constexpr (std::same_as<To, TBcd>) {
    if (!IsWellFormed(read.value)) return {kZeroDecimal, bad_image};
  } else if constexpr (std::same_as<To, TDayNumber>) {
    if (CheckedTimeStamp(read.value).Failed()) return {kDateTimeEpoch, csInvalidDateTimeValue};
  } else if constexpr (std::same_as<To, TTimeOfDay>) {
    if (CheckedTimeStamp(read.value).Failed()) return {{}, csInvalidDateTimeValue};
  } else if constexpr (std::same_as<To, TDateTimeMs>) {
    const auto status = FirstFailure(read.status, CheckedTimeStamp(read.value).status);
    if (status != csSuccess) return {ToDateTimeMs(kFallbackStamp), status};
  } else if constexpr (std::same_as<To, TSQLTimeStamp>) {
    return After(read.status, ValidateSQLTimeStamp(read.value));
  } else if constexpr (std::same_as<To, TSQLTimeStampOffset>) {
    return After(read.status, ValidateSQLTimeStampOffset(read.value));
  }
  return read;
}

template <class To>
[[gnu::noinline]] TConvertStatus StoreImage(ByteView image, TConvertStatus bad_image,
                                            TConvertInfo& info) {
  return Store(FromImage<To>(image, bad_image, info.IgnoreConvertErrors), info);
}

}  // namespace tazmir::TDataConverters
