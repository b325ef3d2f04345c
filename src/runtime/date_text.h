// The one formatter and the one parser of dates and times.
//
// A format is read without regard to letter case:
//
//   d dd        day            ddd dddd    weekday name       ddddd dddddd  short, long date
//   m mm        month (*)      mmm mmmm    month name         yy yyyy       year
//   h hh        hour           n nn        minute             s ss          second
//   z...        the first digits of the fraction              t tt          short, long time
//   am/pm a/p ampm  the half of the day, which also puts the hour on the 12-hour clock
//   c           the short date, then the long time unless it is midnight; the empty format too
//   / :         the separators of the settings                "..." '...'   literal text
//
// (*) or the minute, when the last letter before it was "h".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/date_time.h"
#include "runtime/format_settings.h"
#include "runtime/sql_timestamp_record.h"

namespace tazmir {

// A lone "a" is copied. A weekday of an invalid date raises EConvertError.
[[nodiscard]] std::string SQLTimeStampToStr(
    std::string_view format, const TSQLTimeStamp& value,
    const TFormatSettings& settings = kDefaultFormatSettings);

// Here a lone "a" raises EConvertError, and for "c" the whole first second is midnight.
[[nodiscard]] std::string FormatDateTime(std::string_view format, TTimeStamp value,
                                         const TFormatSettings& settings = kDefaultFormatSettings);
[[nodiscard]] std::string FormatDateTime(std::string_view format, TDateTime value,
                                         const TFormatSettings& settings = kDefaultFormatSettings);
[[nodiscard]] inline std::string DateTimeToStr(TDateTime value) {
  return FormatDateTime("c", value);
}

// Reads a date, a time, or a date, a blank and a time. A time alone falls on 1899-12-30.
//
// Three numbers of a date come in the order of the short date format. Two are month and day, in
// that format's order, and one is the day; the rest is taken from today. A year of one or two
// digits lies in the hundred years that began fifty years ago. A time is hours and minutes, then
// optionally seconds, a fraction (cut after six digits) and AM or PM.
[[nodiscard]] std::optional<TSQLTimeStamp> TryParseDateTime(
    std::string_view text, const TFormatSettings& settings = kDefaultFormatSettings);

// The same, with the fraction cut after three digits.
[[nodiscard]] std::optional<TDateTime> TryStrToDateTime(
    std::string_view text, const TFormatSettings& settings = kDefaultFormatSettings);

// The same; raises EConvertError.
[[nodiscard]] TDateTime StrToDateTime(std::string_view text,
                                      const TFormatSettings& settings = kDefaultFormatSettings);

}  // namespace tazmir
