#include "runtime/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/number_text.h"

namespace tazmir {
namespace {

namespace chrono = std::chrono;

constexpr bool InRange(int value, int low, int high) { return value >= low && value <= high; }

chrono::sys_days ToSysDays(TDayNumber day) {
  return chrono::sys_days(chrono::days(int64_t{day.value} - kUnixEpoch.value));
}

// Splits whole milliseconds since the start of day number 0.
std::optional<TTimeStamp> Split(int64_t milliseconds) {
  const chrono::milliseconds total(milliseconds);
  const auto day = chrono::floor<chrono::days>(total);
  if (!std::in_range<int32_t>(day.count())) return std::nullopt;
  return TTimeStamp{{static_cast<int32_t>(day.count())},
                    {static_cast<int32_t>((total - day).count())}};
}

TTimeStamp Required(std::optional<TTimeStamp> stamp, double source) {
  if (stamp) return *stamp;
  throw EConvertError(Format("'%s' is not a valid date and time", FloatToStr(source)));
}

TDateTime WallClock(chrono::seconds offset) {
  const auto since_unix_epoch = chrono::system_clock::now().time_since_epoch() + offset;
  const auto milliseconds =
      chrono::floor<chrono::milliseconds>(since_unix_epoch) + chrono::days(kUnixEpoch.value);
  return DateTimeFromTimeStamp(*Split(milliseconds.count()));
}

}  // namespace

bool IsLeapYear(int year) { return chrono::year(year).is_leap(); }

int DaysInMonth(int year, int month) {
  return static_cast<int>(static_cast<unsigned>((chrono::year(year) / month / chrono::last).day()));
}

int DayOfWeek(TDayNumber day) {
  return static_cast<int>(chrono::weekday(ToSysDays(day)).c_encoding()) + 1;
}

std::optional<TDayNumber> TryEncodeDate(TDateFields date) {
  if (!InRange(date.Year, 1, 9999) || !InRange(date.Month, 1, 12) ||
      !InRange(date.Day, 1, DaysInMonth(date.Year, date.Month))) {
    return std::nullopt;
  }
  const chrono::sys_days day = chrono::year(date.Year) / date.Month / date.Day;
  return TDayNumber{static_cast<int32_t>(day.time_since_epoch().count()) + kUnixEpoch.value};
}

std::optional<TTimeOfDay> TryEncodeTime(TTimeFields time) {
  if (!InRange(time.Hour, 0, 23) || !InRange(time.Minute, 0, 59) || !InRange(time.Second, 0, 59) ||
      !InRange(time.Millisecond, 0, 999)) {
    return std::nullopt;
  }
  return TTimeOfDay{((time.Hour * 60 + time.Minute) * 60 + time.Second) * 1000 + time.Millisecond};
}

std::optional<TDateTime> TryEncodeDateTime(TDateFields date, TTimeFields time) {
  const auto day = TryEncodeDate(date);
  const auto time_of_day = TryEncodeTime(time);
  if (!day || !time_of_day) return std::nullopt;
  return DateTimeFromTimeStamp({*day, *time_of_day});
}

TDayNumber EncodeDate(TDateFields date) {
  if (const auto day = TryEncodeDate(date)) return *day;
  throw EConvertError(
      Format("%d-%d-%d is not a valid date specification", date.Year, date.Month, date.Day));
}

TTimeOfDay EncodeTime(TTimeFields time) {
  if (const auto time_of_day = TryEncodeTime(time)) return *time_of_day;
  throw EConvertError(Format("%d:%d:%d.%d is not a valid time specification", time.Hour,
                             time.Minute, time.Second, time.Millisecond));
}

TDateTime EncodeDateTime(TDateFields date, TTimeFields time) {
  return DateTimeFromTimeStamp({EncodeDate(date), EncodeTime(time)});
}

TDateFields DecodeDate(TDayNumber day) {
  if (day < kFirstDay || day > kLastDay) return {};
  const chrono::year_month_day date(ToSysDays(day));
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

TTimeFields DecodeTime(TTimeOfDay time) {
  const int seconds = time.milliseconds / 1000;
  return {seconds / 3600, seconds / 60 % 60, seconds % 60, time.milliseconds % 1000};
}

std::optional<TTimeStamp> TryToTimeStamp(TDateTime value) {
  if (!(std::abs(value.days) < 0x1p32)) return std::nullopt;
  const auto whole = static_cast<int64_t>(value.days);
  const double fraction = std::abs(value.days - static_cast<double>(whole));
  return Split((whole + kDateTimeEpoch.value) * kMillisecondsPerDay +
               std::llround(fraction * kMillisecondsPerDay));
}

std::optional<TTimeStamp> TryToTimeStamp(TDateTimeMs value) {
  if (!(std::abs(value.milliseconds) < 0x1p62)) return std::nullopt;
  return Split(std::llround(value.milliseconds));
}

TTimeStamp ToTimeStamp(TDateTime value) { return Required(TryToTimeStamp(value), value.days); }

TTimeStamp ToTimeStamp(TDateTimeMs value) {
  return Required(TryToTimeStamp(value), value.milliseconds);
}

TDateTime DateTimeFromTimeStamp(TTimeStamp stamp) {
  if (stamp.Date < kFirstDay || stamp.Time.milliseconds < 0) {
    throw EConvertError(
        Format("'%d.%d' is not a valid timestamp", stamp.Date.value, stamp.Time.milliseconds));
  }
  const double whole = stamp.Date.value - kDateTimeEpoch.value;
  const double fraction = static_cast<double>(stamp.Time.milliseconds) / kMillisecondsPerDay;
  return {whole < 0 ? whole - fraction : whole + fraction};
}

TDateTime NowUTC() { return WallClock(chrono::seconds(0)); }

TDateTime Now() { return WallClock(chrono::seconds(GetTimeZoneSeconds())); }

int GetTimeZoneSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  return localtime_r(&now, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
}

}  // namespace tazmir
