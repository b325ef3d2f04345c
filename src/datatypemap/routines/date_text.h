// Dates and times to and from text under the format of a map rule. The empty format is the default
// one; the format language is that of runtime/date_text.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "datatypemap/routines/date_forms.h"

namespace tazmir::TDataConverters {

// Shortens a format that is longer than `length` by what its text can best do without: a trailing
// half of the day, or else digits of the fraction. The result is a view of `format`.
[[nodiscard]] std::string_view TrimTimeFormat(std::string_view format, int32_t length);

// An invalid value falls back to the empty text.
[[nodiscard]] TOutcome<std::string> DateToStr(TDayNumber day, std::string_view format);
[[nodiscard]] TOutcome<std::string> TimeToStr(TTimeOfDay time, std::string_view format);
[[nodiscard]] TOutcome<std::string> DateTimeToStr(TDateTimeMs value, std::string_view format);

// Show the fields unchecked, then `scale` digits of the fraction, then the zone if there is one. At
// midnight the time is shown even when the format leaves it out.
[[nodiscard]] std::string FormatSQLTimeStamp(const TSQLTimeStamp& value, int32_t scale,
                                             std::string_view format,
                                             const TFormatSettings& settings);
[[nodiscard]] std::string FormatSQLTimeStampOffset(const TSQLTimeStampOffset& value, int32_t scale,
                                                   std::string_view format);

// The short date format, a blank and the long time format.
[[nodiscard]] std::string DateTimeFormatOf(const TFormatSettings& settings);

// In reading, a format gives only the order of day, month and year and what stands between them:
// "-" if it has one, else ".". A format of a date and a time has a blank between the two.
[[nodiscard]] std::optional<TSQLTimeStamp> InternalStrToSQLTimeStamp(std::string_view text,
                                                                     std::string_view format);

[[nodiscard]] TOutcome<TDayNumber> StrToDate(std::string_view text, std::string_view format);
// Drops a date without a status.
[[nodiscard]] TOutcome<TTimeOfDay> StrToTime(std::string_view text, std::string_view format);
[[nodiscard]] TOutcome<TDateTimeMs> StrToDateTime(std::string_view text, std::string_view format);
[[nodiscard]] TOutcome<TSQLTimeStamp> StrToSQLTimeStamp(std::string_view text,
                                                        std::string_view format);
// Reads no zone, and gives +00:00.
[[nodiscard]] TOutcome<TSQLTimeStampOffset> StrToSQLTimeStampOffset(std::string_view text,
                                                                    std::string_view format);

}  // namespace tazmir::TDataConverters
