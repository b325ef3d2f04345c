/*
 * Turns dates and times into text and back under a map rule's format. Writing goes through
 * StampToStr, which checks the value before formatting it, except for the SQL timestamp forms,
 * which print their fields as they are. Reading goes through Read, which takes only a separator
 * and a date order from the format; the results that need a moment then pass through StampOf,
 * where an unreadable text becomes the fallback with a failure status.
 */
#include "datatypemap/routines/date_text.h"

#include <cstdlib>

#include "runtime/date_text.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir::TDataConverters {
namespace {

constexpr size_t kNone = std::string_view::npos;

TOutcome<std::string> StampToStr(TOutcome<TTimeStamp> stamp, std::string_view format,
                                 std::string_view default_format) {
  // This second check is needed because the first lets through day 0 and days after 9999, which
  // can't be shown as year, month and day.
  if (!stamp.Failed()) stamp = InCalendar(stamp.value);
  if (stamp.Failed()) return {"", stamp.status};
  return {FormatDateTime(format.empty() ? default_format : format, stamp.value)};
}

// The general form "c" does not count: it leaves the time out at midnight.
bool AlwaysShowsTime(std::string_view format) {
  // Holds the mark that opened a quoted stretch, which only the same mark closes. Letters inside
  // are literal text, so dd.mm.yyyy "hrs" shows no time, while dd.mm.yyyy hh:nn does.
  char quote = '\0';
  for (char c : format) {
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (std::string_view("HNSTZ").find(UpCase(c)) != kNone) {
      return true;
    }
  }
  return false;
}

// Without a blank, find gives npos and the whole format is the date part.
std::string_view DatePartOf(std::string_view format) { return format.substr(0, format.find(' ')); }

// `date_format` is the part of `format` that orders day, month and year.
std::optional<TSQLTimeStamp> Read(std::string_view text, std::string_view format,
                                  std::string_view date_format) {
  TFormatSettings settings;
  // An empty format keeps the default separator and order.
  if (!format.empty()) settings.DateSeparator = format.find('-') != kNone ? '-' : '.';
  if (!date_format.empty()) settings.ShortDateFormat = date_format;
  return TryParseDateTime(text, settings);
}

TOutcome<TTimeStamp> StampOf(const std::optional<TSQLTimeStamp>& read) {
  // The parsed fields may still be refused here, or raise if they name no moment.
  if (read) return CheckedTimeStamp(*read);
  return {kFallbackStamp, csInvalidDateTimeValue};
}

}  // namespace

std::string_view TrimTimeFormat(std::string_view format, int32_t length) {
  if (std::ssize(format) <= length) return format;
  for (std::string_view half_of_day : {"AM/PM", "AMPM", "A/P"}) {
    // The size test keeps a format that is nothing but the marker from being cut to nothing. Once
    // a marker is cut, the result is returned even if it is still too long.
    if (format.size() > half_of_day.size() && format.ends_with(half_of_day)) {
      return Trim(format.substr(0, format.size() - half_of_day.size()));
    }
  }
  while (std::ssize(format) > length && format.ends_with('z')) format.remove_suffix(1);
  // Drops a point left without digits. For length 8, hh:nn:ss.zzz loses its three z and then the
  // point; for length 10 it becomes hh:nn:ss.z and keeps it.
  if (format.ends_with('.')) format.remove_suffix(1);
  return Trim(format);
}

TOutcome<std::string> DateToStr(TDayNumber day, std::string_view format) {
  return StampToStr(CheckedTimeStamp(day), format, "ddddd");
}

TOutcome<std::string> TimeToStr(TTimeOfDay time, std::string_view format) {
  return StampToStr(CheckedTimeStamp(time), format, "tt");
}

TOutcome<std::string> DateTimeToStr(TDateTimeMs value, std::string_view format) {
  return StampToStr(CheckedTimeStamp(value), format, "c");
}

std::string FormatSQLTimeStamp(const TSQLTimeStamp& value, int32_t scale, std::string_view format,
                               const TFormatSettings& settings) {
  std::string text = SQLTimeStampToStr(format, value, settings);
  // The fraction must be zero too, so half a second past 00:00:00 is not midnight.
  const bool midnight = value == TSQLTimeStamp{value.Year, value.Month, value.Day};
  if (midnight && !AlwaysShowsTime(format)) text += SQLTimeStampToStr(" tt", value, settings);
  // Padding to six digits comes before the cut: a fraction of 1500 is 001500, and scale 3 shows
  // .001. Digits are cut, not rounded, and a scale above 6 adds no more.
  if (scale > 0) text += '.' + Format("%.6d", value.Fractions).substr(0, scale);
  return text;
}

std::string FormatSQLTimeStampOffset(const TSQLTimeStampOffset& value, int32_t scale,
                                     std::string_view format) {
  return Format(
      "%s %s%.2d:%.2d", FormatSQLTimeStamp(value.Local, scale, format, kDefaultFormatSettings),
      value.TimeZoneHour < 0 ? "-" : "+", std::abs(value.TimeZoneHour), value.TimeZoneMinute);
}

std::string DateTimeFormatOf(const TFormatSettings& settings) {
  return Format("%s %s", settings.ShortDateFormat, settings.LongTimeFormat);
}

std::optional<TSQLTimeStamp> InternalStrToSQLTimeStamp(std::string_view text,
                                                       std::string_view format) {
  return Read(text, format, DatePartOf(format));
}

TOutcome<TDayNumber> StrToDate(std::string_view text, std::string_view format) {
  const TOutcome<TTimeStamp> stamp = StampOf(Read(text, format, format));
  // Unreadable text leaves the fallback day, which TimeStampToDate accepts as a success, so the
  // status of the reading has to be handed on separately.
  return After(stamp.status, TimeStampToDate(stamp.value));
}

TOutcome<TTimeOfDay> StrToTime(std::string_view text, std::string_view format) {
  // The empty date part keeps the default order of day, month and year, since a time format says
  // nothing about it.
  const TOutcome<TTimeStamp> stamp = StampOf(Read(text, format, ""));
  return {stamp.value.Time, stamp.status};
}

TOutcome<TDateTimeMs> StrToDateTime(std::string_view text, std::string_view format) {
  const TOutcome<TTimeStamp> stamp = StampOf(InternalStrToSQLTimeStamp(text, format));
  return {ToDateTimeMs(stamp.value), stamp.status};
}

TOutcome<TSQLTimeStamp> StrToSQLTimeStamp(std::string_view text, std::string_view format) {
  // Returns the fields as read, without the trip through TTimeStamp that StrToDateTime makes, so a
  // record that names no moment does not raise here.
  if (const auto value = InternalStrToSQLTimeStamp(text, format)) return {*value};
  return {kFallbackSQLTimeStamp, csInvalidDateTimeValue};
}

TOutcome<TSQLTimeStampOffset> StrToSQLTimeStampOffset(std::string_view text,
                                                      std::string_view format) {
  const TOutcome<TSQLTimeStamp> read = StrToSQLTimeStamp(text, format);
  return {{read.value, 0, 0}, read.status};
}

}  // namespace tazmir::TDataConverters
