#pragma once

#include <concepts>

#include "datatypemap/routines/date_forms.h"

namespace tazmir::TDataConverters {

// Any form of a date or time to another.
template <class To, class From>
[[nodiscard]] TOutcome<To> ToDateForm(const From& value) {
  if constexpr (std::same_as<To, TSQLTimeStampOffset>) {
    const auto local = ToDateForm<TSQLTimeStamp>(value);
    return {SetLocalTimeZone(local.value), local.status};
  } else if constexpr (std::same_as<To, TSQLTimeStamp> && std::same_as<From, TSQLTimeStamp>) {
    return ValidateSQLTimeStamp(value);
  } else if constexpr (std::same_as<To, TSQLTimeStamp> && std::same_as<From, TSQLTimeStampOffset>) {
    return SQLTimeStampOffsetToLocal(value);
  } else {
    const auto [stamp, status] = CheckedTimeStamp(value);
    if constexpr (std::same_as<To, TDayNumber>) return After(status, TimeStampToDate(stamp));
    if constexpr (std::same_as<To, TTimeOfDay>) return After(status, TimeStampToTime(stamp));
    if constexpr (std::same_as<To, TDateTimeMs>) return {ToDateTimeMs(stamp), status};
    if constexpr (std::same_as<To, TSQLTimeStamp>) {
      return After(status, TimeStampToSQLTimeStamp(stamp));
    }
  }
}

}  // namespace tazmir::TDataConverters
