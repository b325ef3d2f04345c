// The broken-down date-time records, as variants and record buffers hold them. Their checks, zone
// arithmetic and raising conversions are in the foundation.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "runtime/date_time.h"

namespace tazmir {

// A record whose fields are all zero is blank: it stands for no value.
struct TSQLTimeStamp {
  uint16_t Year = 0;
  uint16_t Month = 0;
  uint16_t Day = 0;
  uint16_t Hour = 0;
  uint16_t Minute = 0;
  uint16_t Second = 0;
  uint32_t Fractions = 0;  // Microseconds.

  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 reports defaulted <=> falsely.
  auto operator<=>(const TSQLTimeStamp&) const = default;
};
static_assert(sizeof(TSQLTimeStamp) == 16);

// A clock time with its zone's offset from UTC, positive in the east.
struct TSQLTimeStampOffset {
  TSQLTimeStamp Local;
  int16_t TimeZoneHour = 0;    // Carries the sign.
  int16_t TimeZoneMinute = 0;  // 0 to 59.

  // Whether the fields are the same, not only the instants.
  bool operator==(const TSQLTimeStampOffset&) const = default;
};
static_assert(sizeof(TSQLTimeStampOffset) == 20);

[[nodiscard]] constexpr int ZoneOffsetMinutes(const TSQLTimeStampOffset& value) {
  const int minutes = value.TimeZoneHour < 0 ? -value.TimeZoneMinute : value.TimeZoneMinute;
  return value.TimeZoneHour * 60 + minutes;
}

// The fields must be those of a real date and time.
[[nodiscard]] constexpr TSQLTimeStamp MakeSQLTimeStamp(TDateFields date, TTimeFields time) {
  const auto field = [](int value) { return static_cast<uint16_t>(value); };
  return {field(date.Year),
          field(date.Month),
          field(date.Day),
          field(time.Hour),
          field(time.Minute),
          field(time.Second),
          static_cast<uint32_t>(time.Millisecond) * 1000};
}

[[nodiscard]] constexpr TDateFields DateFieldsOf(const TSQLTimeStamp& value) {
  return {value.Year, value.Month, value.Day};
}

// Cuts the fraction to milliseconds.
[[nodiscard]] constexpr TTimeFields TimeFieldsOf(const TSQLTimeStamp& value) {
  return {value.Hour, value.Minute, value.Second, static_cast<int>(value.Fractions / 1000)};
}

// The blank record gives 0, an invalid one nothing.
[[nodiscard]] inline std::optional<TDateTime> TrySQLTimeStampToDateTime(
    const TSQLTimeStamp& value) {
  if (value == TSQLTimeStamp()) return TDateTime();
  return TryEncodeDateTime(DateFieldsOf(value), TimeFieldsOf(value));
}

}  // namespace tazmir
