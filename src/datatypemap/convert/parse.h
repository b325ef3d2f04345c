// Text to the types of a fixed size, for the four string types and the two memos.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "datatypemap/convert/kind.h"
#include "datatypemap/routines/date_text.h"
#include "datatypemap/routines/numeric_text.h"
#include "datatypemap/routines/text.h"

namespace tazmir::TDataConverters {

// Picks the parser at compile time from the destination type alone. Only dates and times use
// `format`, and only integers and decimals use `fit`.
template <class To>
[[nodiscard]] TOutcome<To> Parse(std::string_view text, std::string_view format, TFit fit) {
  // bool also satisfies std::integral, so it has to be tested first, or its text would be parsed
  // as an integer.
  if constexpr (std::same_as<To, bool>) {
    return StrToBoolean(text);
  } else if constexpr (std::integral<To>) {
    // An integer has no precision or scale to respect, so only the `ignore` flag of `fit` is
    // passed on.
    return StrToInteger<To>(text, fit.ignore);
  }
  if constexpr (std::same_as<To, float>) return StrToSingle(text);
  if constexpr (std::same_as<To, double>) return StrToDouble(text);
  if constexpr (std::same_as<To, long double>) return StrToExtended(text);
  if constexpr (std::same_as<To, TCurrency>) return StrToBCD(text, fit);
  if constexpr (std::same_as<To, TBcd>) return StrToFmtBCD(text, fit);
  if constexpr (std::same_as<To, TDayNumber>) return StrToDate(text, format);
  if constexpr (std::same_as<To, TTimeOfDay>) return StrToTime(text, format);
  if constexpr (std::same_as<To, TDateTimeMs>) return StrToDateTime(text, format);
  if constexpr (std::same_as<To, TSQLTimeStamp>) return StrToSQLTimeStamp(text, format);
  if constexpr (std::same_as<To, TSQLTimeStampOffset>) return StrToSQLTimeStampOffset(text, format);
}

// Depends on the destination type but not on the source type, so all text sources share one
// instance for each destination.
template <class To>
[[gnu::noinline]] TConvertStatus StoreParsed(TText text, std::string_view format,
                                             TConvertInfo& info) {
  // AsUtf8 is given this string to work in, so it is declared outside the call and outlives the
  // view that Parse reads.
  std::string storage;
  return Store(Parse<To>(text.AsUtf8(storage), format, FitOf(info)), info);
}

// These pairs take the format from FormatSettings; all others take Format.
template <TDataType From, TDataType To>
concept ParsedBySettings = To == dtSQLTimeStamp &&
                           (From == dtAnsiString || From == dtMemo || From == dtWideMemo);

// `From` serves only to choose the format. From dtAnsiString to dtSQLTimeStamp it comes from
// FormatSettings, but from dtWideString to the same type it is info.Format.
template <TDataType From, TDataType To>
TConvertStatus ParseText(TText text, TConvertInfo& info) {
  if constexpr (ParsedBySettings<From, To>) {
    // FormatSettings is dereferenced on this branch, so it must not be null for these pairs.
    return StoreParsed<ValueOf<To>>(text, DateTimeFormatOf(*info.FormatSettings), info);
  } else {
    return StoreParsed<ValueOf<To>>(text, info.Format, info);
  }
}

}  // namespace tazmir::TDataConverters
