#include "foundation/time/sql_timestamp.h"

#include <chrono>
#include <cstdlib>
#include <tuple>

#include "runtime/date_text.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "runtime/variant.h"

namespace tazmir {
namespace {

constexpr int kFurthestZoneHour = 14;
constexpr int kWesternmostZoneHour = -12;

[[noreturn]] void RaiseInvalidValues() { throw EConvertError("Invalid SQL date/time values"); }

bool HasDate(const TSQLTimeStamp& value) { return DateFieldsOf(value) != TDateFields(); }

// Any year but 0 passes: only a conversion needs it to be below 10000.
bool HasValidDate(const TSQLTimeStamp& value) {
  return value.Year >= 1 && value.Month >= 1 && value.Month <= 12 && value.Day >= 1 &&
         value.Day <= DaysInMonth(value.Year % 400, value.Month);
}

bool HasValidTime(const TSQLTimeStamp& value) {
  return TryEncodeTime({value.Hour, value.Minute, value.Second}).has_value();
}

bool HasValidZone(const TSQLTimeStampOffset& value) {
  return value.TimeZoneMinute >= 0 && value.TimeZoneMinute <= 59 &&
         std::abs(ZoneOffsetMinutes(value)) <= kFurthestZoneHour * 60;
}

// Since the start of day number 0.
std::chrono::minutes MinuteNumber(TDayNumber day, const TSQLTimeStamp& time) {
  return std::chrono::days(day.value) + std::chrono::hours(time.Hour) +
         std::chrono::minutes(time.Minute);
}

TSQLTimeStamp AddMinutes(const TSQLTimeStamp& value, int minutes) {
  if (minutes == 0) return value;
  const auto moment =
      MinuteNumber(EncodeDate(DateFieldsOf(value)), value) + std::chrono::minutes(minutes);
  const auto day = std::chrono::floor<std::chrono::days>(moment);
  const auto minute_of_day = static_cast<int>((moment - day).count());

  TSQLTimeStamp moved = MakeSQLTimeStamp(DecodeDate({static_cast<int32_t>(day.count())}),
                                         {minute_of_day / 60, minute_of_day % 60, value.Second});
  if (!HasDate(moved)) RaiseInvalidValues();
  moved.Fractions = value.Fractions;
  return moved;
}

// Orders values in UTC, even where that lies outside the calendar. Those without a date come first.
auto Instant(const TSQLTimeStampOffset& value) {
  const TSQLTimeStamp& local = value.Local;
  const TDayNumber day = TryEncodeDate(DateFieldsOf(local)).value_or(TDayNumber());
  return std::tuple(MinuteNumber(day, local).count() - ZoneOffsetMinutes(value), local.Second,
                    local.Fractions);
}

TSQLTimeStampOffset InZone(const TSQLTimeStamp& local, int hour, int minute) {
  return {local, static_cast<int16_t>(hour), static_cast<int16_t>(minute)};
}

// The hours, with their sign, and the minutes of a text such as "-03:30".
std::optional<TTimeFields> ParseZone(std::string_view text) {
  const bool west = text.starts_with('-');
  if (west || text.starts_with('+')) {
    text.remove_prefix(1);
  } else if (!text.empty()) {
    return std::nullopt;
  }
  const TTimeStamp stamp = ToTimeStamp(StrToDateTime(text));
  if (stamp.Date != kDateTimeEpoch) return std::nullopt;  // A lone "05" reads as a day.
  TTimeFields zone = DecodeTime(stamp.Time);
  if (west) zone.Hour = -zone.Hour;
  return zone;
}

TDateTime DateTimeIn(const Variant& value) {
  if (!value.Is<TDateTime>() && !value.Is<double>()) throw EVariantError();
  return value.To<TDateTime>();
}

}  // namespace

int CompareSQLTimeStamp(const TSQLTimeStamp& a, const TSQLTimeStamp& b) { return SignOf(a <=> b); }

int CompareSQLTimeStampOffset(const TSQLTimeStampOffset& a, const TSQLTimeStampOffset& b) {
  return SignOf(Instant(a) <=> Instant(b));
}

bool IsValidSQLTimeStampOffset(const TSQLTimeStampOffset& value) {
  return HasValidDate(value.Local) && HasValidTime(value.Local) && HasValidZone(value) &&
         value.TimeZoneHour >= kWesternmostZoneHour;
}

void CheckSQLTimeStamp(const TSQLTimeStamp& value) {
  if (HasDate(value) && !HasValidDate(value)) {
    throw EConvertError(
        Format("Invalid date/timestamp : \"%d-%d-%d\"", value.Year, value.Month, value.Day));
  }
  if (!HasValidTime(value)) RaiseInvalidValues();
}

void CheckSQLTimeStampOffset(const TSQLTimeStampOffset& value) {
  if (HasDate(value.Local) && !HasValidDate(value.Local)) RaiseInvalidValues();
  if (!HasValidTime(value.Local) || !HasValidZone(value)) RaiseInvalidValues();
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& value) {
  return SQLTimeStampOffsetToDateTime({value});
}

TDateTime SQLTimeStampOffsetToDateTime(const TSQLTimeStampOffset& value) {
  if (IsSQLTimeStampOffsetBlank(value)) return {};
  return EncodeDateTime(DateFieldsOf(value.Local), TimeFieldsOf(value.Local));
}

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime value) {
  const TTimeStamp stamp = ToTimeStamp(value);
  return MakeSQLTimeStamp(DecodeDate(stamp.Date), DecodeTime(stamp.Time));
}

TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime value) {
  const int minutes = GetUTCOffsetMinutes();
  return DateTimeToSQLTimeStampOffset(value, minutes / 60, std::abs(minutes % 60));
}

TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime value, int zone_hour, int zone_minute) {
  return InZone(DateTimeToSQLTimeStamp(value), zone_hour, zone_minute);
}

TSQLTimeStamp SQLTimeStampOffsetToUTC(const TSQLTimeStampOffset& value) {
  return AddMinutes(value.Local, -ZoneOffsetMinutes(value));
}

TSQLTimeStamp UTCToSQLTimeStampOffsetLocal(const TSQLTimeStampOffset& value) {
  return AddMinutes(value.Local, ZoneOffsetMinutes(value));
}

std::optional<TSQLTimeStamp> TryStrToSQLTimeStamp(std::string_view text,
                                                  const TFormatSettings& settings) {
  return TryParseDateTime(text, settings);
}

TSQLTimeStamp StrToSQLTimeStamp(std::string_view text) {
  if (const auto value = TryStrToSQLTimeStamp(text)) return *value;
  throw EConvertError("Could not parse SQL TimeStamp string");
}

std::optional<TSQLTimeStampOffset> TryStrToSQLTimeStampOffset(std::string_view text) {
  const size_t blank = text.find(' ', text.find(kDefaultFormatSettings.TimeSeparator));
  const bool has_zone = blank != std::string_view::npos && blank + 1 < text.size();
  const auto zone = has_zone ? ParseZone(TrimLeft(text.substr(blank))) : TTimeFields();
  const auto local = TryStrToSQLTimeStamp(text.substr(0, blank));
  if (!zone || !local) return std::nullopt;

  const TSQLTimeStampOffset value = InZone(*local, zone->Hour, zone->Minute);
  return IsValidSQLTimeStampOffset(value) ? std::optional(value) : std::nullopt;
}

TSQLTimeStampOffset StrToSQLTimeStampOffset(std::string_view text) {
  if (const auto value = TryStrToSQLTimeStampOffset(text)) return *value;
  throw EConvertError("Could not parse SQL TimeStamp Offset string");
}

uint32_t ParseFractions(std::string_view text, const TFormatSettings& settings) {
  return TryStrToSQLTimeStamp(text, settings).value_or(TSQLTimeStamp()).Fractions;
}

Variant VarSQLTimeStampCreate(const TSQLTimeStamp& value) {
  CheckSQLTimeStamp(value);
  return value;
}

Variant VarSQLTimeStampOffsetCreate(const TSQLTimeStampOffset& value) {
  CheckSQLTimeStampOffset(value);
  return value;
}

TSQLTimeStamp VarToSQLTimeStamp(const Variant& value) {
  if (value.IsEmptyOrNull()) return {};
  if (const auto* record = value.GetIf<TSQLTimeStamp>()) return *record;
  return DateTimeToSQLTimeStamp(DateTimeIn(value));
}

TSQLTimeStampOffset VarToSQLTimeStampOffset(const Variant& value) {
  if (value.IsEmptyOrNull()) return {};
  if (const auto* record = value.GetIf<TSQLTimeStampOffset>()) return *record;
  if (value.IsText()) return StrToSQLTimeStampOffset(value.To<std::string>());
  return DateTimeToSQLTimeStampOffset(DateTimeIn(value));
}

}  // namespace tazmir
