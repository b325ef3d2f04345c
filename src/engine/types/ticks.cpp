/*
 * Converts between tick counts, which start at midnight of kFirstDay, and two forms of date and
 * time: TDateTime, a double that counts days from kDateTimeEpoch, and TSQLTimeStamp, a record of
 * fields. On the way out DayOf checks the range and finds the day, and the remainder gives the
 * time. On the way back TicksOf joins day and milliseconds. The offset versions convert the local
 * reading through the record functions and carry the offset beside it.
 */
#include "engine/types/ticks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/exception.h"
#include "runtime/rounding.h"

namespace tazmir {
namespace {

constexpr int64_t kTicksPerMicrosecond = kTicksPerMillisecond / 1000;
constexpr int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;

constexpr int64_t TicksOf(TTimeStamp stamp) {
  return (stamp.Date.value - kFirstDay.value) * kTicksPerDay +
         stamp.Time.milliseconds * kTicksPerMillisecond;
}

constexpr int64_t kLastMillisecond = TicksOf({kLastDay, {kMillisecondsPerDay - 1}});

void CheckInCalendar(bool in_calendar) {
  if (!in_calendar) throw EConvertError("Invalid SQL date/time values");
}

TDayNumber DayOf(int64_t ticks) {
  // Must come before the cast, since a day count far out of range may not fit int32_t. The upper
  // bound takes in the whole last millisecond, not just its first tick.
  CheckInCalendar(ticks >= 0 && ticks < kLastMillisecond + kTicksPerMillisecond);
  return {static_cast<int32_t>(ticks / kTicksPerDay) + kFirstDay.value};
}

}  // namespace

TDateTime TicksToDateTime(int64_t ticks) {
  ticks = std::min(ticks, kLastMillisecond);
  const int64_t days = DayOf(ticks).value - kDateTimeEpoch.value;
  // Before day 0 the fraction still counts forward from midnight: 06:00 on day -1 gives 1 + 0.25
  // and is returned as -1.25.
  const int64_t distance = std::abs(days) * kTicksPerDay + ticks % kTicksPerDay;
  const double magnitude = static_cast<double>(distance) / kTicksPerDay;
  if (days >= 0) return {magnitude};

  // Here a fraction that rounded up to 1 would name the day before, not the next midnight.
  return {-std::min(magnitude, std::nextafter(static_cast<double>(1 - days), 0.0))};
}

int64_t DateTimeToTicks(TDateTime value) {
  // Also before day 0 the fraction counts forward from the whole day.
  const double whole = std::trunc(value.days);
  const std::optional<int64_t> milliseconds =
      TryRound<int64_t>(std::abs(value.days - whole) * kMillisecondsPerDay);
  // NaN fails the comparison and raises here. The bound is coarse and guards the cast to int32_t
  // below; the exact range is tested on the ticks.
  CheckInCalendar(std::abs(whole) <= kLastDay.value && milliseconds);
  const int64_t ticks = TicksOf({TDayNumber{static_cast<int32_t>(whole) + kDateTimeEpoch.value}}) +
                        *milliseconds * kTicksPerMillisecond;
  // A fraction just under 1 can round to a full day of milliseconds and carry into the next day,
  // which may lie past the last one.
  CheckInCalendar(ticks >= 0 && ticks <= kLastMillisecond);
  return ticks;
}

TSQLTimeStamp TicksToSQLTimeStamp(int64_t ticks) {
  const TDateFields date = DecodeDate(DayOf(ticks));
  const TTimeOfDay time{static_cast<int32_t>(ticks % kTicksPerDay / kTicksPerMillisecond)};
  TSQLTimeStamp value = MakeSQLTimeStamp(date, DecodeTime(time));
  // The time above holds whole milliseconds only. At 345678 microseconds into a second it has 345
  // of them, and this stores the full 345678.
  value.Fractions = static_cast<uint32_t>(ticks % kTicksPerSecond / kTicksPerMicrosecond);
  return value;
}

int64_t SQLTimeStampToTicks(const TSQLTimeStamp& value) {
  if (value == TSQLTimeStamp()) return TicksOf({kDateTimeEpoch});
  // The encoded time brings the milliseconds, so only the last three digits of Fractions are
  // added: 678 of 345678.
  return TicksOf({EncodeDate(DateFieldsOf(value)), EncodeTime(TimeFieldsOf(value))}) +
         value.Fractions % 1000 * kTicksPerMicrosecond;
}

TSQLTimeStampOffset TicksToSQLTimeStampOffset(TZoned<int64_t> ticks) {
  return {TicksToSQLTimeStamp(ticks.local), static_cast<int16_t>(ticks.offset_minutes / 60),
          static_cast<int16_t>(std::abs(ticks.offset_minutes % 60))};
}

TZoned<int64_t> SQLTimeStampOffsetToTicks(const TSQLTimeStampOffset& value) {
  return {SQLTimeStampToTicks(value.Local), ZoneOffsetMinutes(value)};
}

}  // namespace tazmir
