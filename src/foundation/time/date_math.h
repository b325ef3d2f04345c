#pragma once

#include "runtime/date_time.h"

namespace tazmir {

// The last millisecond of 0001-01-01, and the lowest number that is a valid TDateTime.
inline constexpr TDateTime kLowestDateTime{-693593.99999999};

// Moves by a span of days. Plain addition would run the clock backwards before 1899-12-30.
[[nodiscard]] TDateTime AddDateTime(TDateTime value, double days);

// The same, but never below kLowestDateTime.
[[nodiscard]] TDateTime AddDateTimeClamped(TDateTime value, double days);

// Uses the zone's present offset, whatever the date.
[[nodiscard]] TDateTime UTCToLocalDateTime(TDateTime utc);

// The first to fourth weekday of that kind (0 is Sunday) in a month; a higher `week` is the last.
[[nodiscard]] TDateTime EncodeNthDayOfWeek(int year, int month, int day_of_week, int week,
                                           TTimeFields time = {});

// As EncodeDateTime, but its EConvertError does not tell which part is invalid.
[[nodiscard]] TDateTime EncodeDateTimeValue(TDateFields date, TTimeFields time = {});

}  // namespace tazmir
