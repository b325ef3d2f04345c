// Checks of the five forms of a date or time, and the moves between them by way of TTimeStamp.
// Whatever is invalid falls back to 1899-12-30 00:00.
#pragma once

#include "datatypemap/routines/outcome.h"
#include "runtime/date_time.h"
#include "runtime/sql_timestamp_record.h"

namespace tazmir::TDataConverters {

inline constexpr TTimeStamp kFallbackStamp{kDateTimeEpoch, {}};
inline constexpr TSQLTimeStamp kFallbackSQLTimeStamp{1899, 12, 30};

// A date of three zeros passes, and the fraction is not looked at.
[[nodiscard]] TOutcome<TSQLTimeStamp> ValidateSQLTimeStamp(const TSQLTimeStamp& value);
// A bad zone minute becomes 0. The zone hour is not looked at.
[[nodiscard]] TOutcome<TSQLTimeStampOffset> ValidateSQLTimeStampOffset(TSQLTimeStampOffset value);

// The local zone is the present one, whatever the date.
[[nodiscard]] TSQLTimeStampOffset SetLocalTimeZone(const TSQLTimeStamp& value);
// Validates the value and gives the same instant in the local zone.
[[nodiscard]] TOutcome<TSQLTimeStamp> SQLTimeStampOffsetToLocal(const TSQLTimeStampOffset& value);

[[nodiscard]] TOutcome<TTimeStamp> CheckedTimeStamp(TDayNumber day);
// A time falls on 1899-12-30, or later when it is longer than a day.
[[nodiscard]] TOutcome<TTimeStamp> CheckedTimeStamp(TTimeOfDay time);
// These two let day 0 pass, because a time of day may have no date.
[[nodiscard]] TOutcome<TTimeStamp> CheckedTimeStamp(TDateTimeMs value);
[[nodiscard]] TOutcome<TTimeStamp> CheckedTimeStamp(TDateTime value);
// These two raise EConvertError for a record that is valid and not blank, yet names no moment.
[[nodiscard]] TOutcome<TTimeStamp> CheckedTimeStamp(const TSQLTimeStamp& value);
[[nodiscard]] TOutcome<TTimeStamp> CheckedTimeStamp(const TSQLTimeStampOffset& value);

// For showing a day as year, month and day: fails after 9999 and raises EConvertError for day 0.
[[nodiscard]] TOutcome<TTimeStamp> InCalendar(TTimeStamp stamp);

// Dropping a time of day or a date gives csDataTruncated.
[[nodiscard]] TOutcome<TDayNumber> TimeStampToDate(TTimeStamp stamp);
[[nodiscard]] TOutcome<TTimeOfDay> TimeStampToTime(TTimeStamp stamp);
[[nodiscard]] TOutcome<TSQLTimeStamp> TimeStampToSQLTimeStamp(TTimeStamp stamp);

}  // namespace tazmir::TDataConverters
