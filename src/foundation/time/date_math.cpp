#include "foundation/time/date_math.h"

#include <algorithm>
#include <cmath>

#include "runtime/exception.h"

namespace tazmir {

TDateTime AddDateTime(TDateTime value, double days) {
  double day = 0;
  double whole_days = 0;
  double time = std::abs(std::modf(value.days, &day)) + std::modf(days, &whole_days);
  day += whole_days;
  if (time < 0) {
    ++time;
    --day;
  }
  if (time >= 1) {
    --time;
    ++day;
  }
  if (day >= 0) return {day + time};
  // A time that rounds up to midnight belongs to the next day, but the difference is the one
  // before.
  return {day - time == day - 1 ? day + 1 : day - time};
}

TDateTime AddDateTimeClamped(TDateTime value, double days) {
  return std::max(AddDateTime(value, days), kLowestDateTime);
}

TDateTime UTCToLocalDateTime(TDateTime utc) {
  return AddDateTimeClamped(utc, GetTimeZoneSeconds() * 1000.0 / kMillisecondsPerDay);
}

TDateTime EncodeNthDayOfWeek(int year, int month, int day_of_week, int week, TTimeFields time) {
  const int weekday_of_first = DayOfWeek(EncodeDate({year, month, 1})) - 1;
  const int first_match = 1 + (day_of_week - weekday_of_first + 7) % 7;
  int day = std::max(first_match + 7 * (std::min(week, 5) - 1), 1);
  if (day > DaysInMonth(year, month)) day -= 7;
  return EncodeDateTime({year, month, day}, time);
}

TDateTime EncodeDateTimeValue(TDateFields date, TTimeFields time) {
  if (const auto value = TryEncodeDateTime(date, time)) return *value;
  throw EConvertError("Invalid argument to date encode");
}

}  // namespace tazmir
