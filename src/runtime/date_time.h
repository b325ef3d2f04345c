// Dates and times of the years 1 to 9999, to the millisecond, in the proleptic Gregorian calendar.
//
// Each way of counting has a type of its own, so that mixing two of them does not compile.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace tazmir {

inline constexpr int32_t kMillisecondsPerDay = 86'400'000;

// NOLINTBEGIN(modernize-use-nullptr): clang-tidy 14 reports defaulted <=> falsely.

// Days since 1899-12-30, with the time of day as the fraction. Before that day the fraction still
// counts forward: -1.25 is 1899-12-29 06:00. Records, variants and parameters hold this form.
struct TDateTime {
  double days = 0;
  auto operator<=>(const TDateTime&) const = default;
};

// A date; 0001-01-01 is 1.
struct TDayNumber {
  int32_t value = 0;
  auto operator<=>(const TDayNumber&) const = default;
};

// Milliseconds since midnight.
struct TTimeOfDay {
  int32_t milliseconds = 0;
  auto operator<=>(const TTimeOfDay&) const = default;
};

// Milliseconds since the start of day number 0. It is linear, so spans can be added to it.
struct TDateTimeMs {
  double milliseconds = 0;
  auto operator<=>(const TDateTimeMs&) const = default;
};

// The form through which the others are converted.
struct TTimeStamp {
  TDayNumber Date;
  TTimeOfDay Time;
  auto operator<=>(const TTimeStamp&) const = default;
};
// NOLINTEND(modernize-use-nullptr)

inline constexpr TDayNumber kFirstDay{1};             // 0001-01-01
inline constexpr TDayNumber kDateTimeEpoch{693'594};  // 1899-12-30
inline constexpr TDayNumber kUnixEpoch{719'163};      // 1970-01-01
inline constexpr TDayNumber kLastDay{3'652'059};      // 9999-12-31

struct TDateFields {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  bool operator==(const TDateFields&) const = default;
};

struct TTimeFields {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  bool operator==(const TTimeFields&) const = default;
};

[[nodiscard]] bool IsLeapYear(int year);
// `month` must be 1 to 12.
[[nodiscard]] int DaysInMonth(int year, int month);
// Sunday is 1, Saturday 7.
[[nodiscard]] int DayOfWeek(TDayNumber day);

// Every Try form gives nothing where its twin raises EConvertError.
[[nodiscard]] std::optional<TDayNumber> TryEncodeDate(TDateFields date);
[[nodiscard]] std::optional<TTimeOfDay> TryEncodeTime(TTimeFields time);
[[nodiscard]] std::optional<TDateTime> TryEncodeDateTime(TDateFields date, TTimeFields time = {});
[[nodiscard]] TDayNumber EncodeDate(TDateFields date);
[[nodiscard]] TTimeOfDay EncodeTime(TTimeFields time);
[[nodiscard]] TDateTime EncodeDateTime(TDateFields date, TTimeFields time = {});

// A day outside kFirstDay to kLastDay gives fields that are all zero.
[[nodiscard]] TDateFields DecodeDate(TDayNumber day);
[[nodiscard]] TTimeFields DecodeTime(TTimeOfDay time);

// Round to the nearest millisecond, carrying into the date. They fail for NaN, an infinity and a
// day number beyond 32 bits; whether the day is one of the years 1 to 9999 is for the caller to
// ask.
[[nodiscard]] std::optional<TTimeStamp> TryToTimeStamp(TDateTime value);
[[nodiscard]] std::optional<TTimeStamp> TryToTimeStamp(TDateTimeMs value);
[[nodiscard]] TTimeStamp ToTimeStamp(TDateTime value);
[[nodiscard]] TTimeStamp ToTimeStamp(TDateTimeMs value);

// Raises EConvertError for a day before kFirstDay or a negative time.
[[nodiscard]] TDateTime DateTimeFromTimeStamp(TTimeStamp stamp);

[[nodiscard]] constexpr TDateTimeMs ToDateTimeMs(TTimeStamp stamp) {
  return {static_cast<double>(stamp.Date.value) * kMillisecondsPerDay + stamp.Time.milliseconds};
}

// The wall clock.
[[nodiscard]] TDateTime NowUTC();
[[nodiscard]] TDateTime Now();

// The offset of local time from UTC at this moment, positive in the east.
[[nodiscard]] int GetTimeZoneSeconds();
[[nodiscard]] inline int GetUTCOffsetMinutes() { return GetTimeZoneSeconds() / 60; }

}  // namespace tazmir
