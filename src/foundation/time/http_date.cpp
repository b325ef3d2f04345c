#include "foundation/time/http_date.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "foundation/text/strings.h"
#include "foundation/time/date_math.h"
#include "foundation/time/date_names.h"
#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/format_settings.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr double kMinutesPerDay = 24 * 60;

using TWords = std::vector<std::string_view>;

enum class THalfOfDay { kNone, kMorning, kAfternoon };

struct THttpDate {
  TDateTime clock_time;
  std::string_view zone;
};

std::string_view TakeField(std::string_view& text, std::string_view separator = " ") {
  const std::string_view field = ExtractFirstWord(text, separator);
  text = TrimLeft(text);
  return field;
}

void SkipWeekday(std::string_view& text) {
  if (DayOfWeekByName(text.substr(0, 3)) == 0) return;
  TakeField(text, text.substr(3).starts_with(',') ? "," : " ");
}

// Takes "06 Nov", "06-Nov-" or "Nov 6".
TDateFields TakeDayAndMonth(std::string_view& text) {
  const size_t dash = text.find('-');
  const std::string_view separator = dash > 0 && dash < text.find(' ') ? "-" : " ";
  std::string_view day = TakeField(text, separator);
  std::string_view month = TakeField(text, separator);
  if (MonthByName(day) != 0) std::swap(day, month);
  return {.Month = MonthByName(month), .Day = TryStrToInt(day).value_or(1)};
}

// The year is the first word, or the second when the time comes before it. 0 when there is none.
int TakeYear(TWords& words) {
  const size_t index = !words.empty() && IsIntegerText(words[0]) ? 0 : 1;
  if (index >= words.size()) return 0;
  const auto year = TryStrToInt(words[index]);
  const size_t digits = words[index].size();
  words.erase(words.begin() + static_cast<ptrdiff_t>(index));
  if (!year || *year < 0) return 0;
  if (digits == 2 && *year < 50) return *year + 2000;
  return digits == 2 || digits == 3 ? *year + 1900 : *year;
}

// The mark is a word of its own or directly follows a digit, so the zones AMT and PMST are none.
THalfOfDay TakeHalfOfDay(TWords& words) {
  for (std::string_view& word : words) {
    const size_t start = word.find_last_of("0123456789") + 1;
    const std::string_view mark = word.substr(start);
    if (!SameText(mark, "AM") && !SameText(mark, "PM")) continue;
    word = word.substr(0, start);
    std::erase(words, "");
    return SameText(mark, "AM") ? THalfOfDay::kMorning : THalfOfDay::kAfternoon;
  }
  return THalfOfDay::kNone;
}

// Takes "08:49:37" or "08.49.37". Without such a word it is midnight.
TTimeFields TakeTime(TWords& words) {
  const THalfOfDay half = TakeHalfOfDay(words);
  TWords parts = SplitByDelimiters(words.empty() ? "" : words.front(), ":.");
  if (parts.size() < 2) return {};
  words.erase(words.begin());

  parts.resize(3);
  const auto number = [&](size_t index) { return TryStrToInt(parts[index]).value_or(0); };
  TTimeFields time{number(0), number(1), number(2)};
  if (half == THalfOfDay::kMorning && time.Hour == 12) time.Hour = 0;
  if (half == THalfOfDay::kAfternoon && time.Hour < 12) time.Hour += 12;
  return time;
}

std::optional<THttpDate> ParseHttpDate(std::string_view text) {
  text = Trim(text);
  SkipWeekday(text);
  TDateFields date = TakeDayAndMonth(text);

  TWords words;
  while (!text.empty()) words.push_back(TakeField(text));
  date.Year = TakeYear(words);

  const auto clock_time = TryEncodeDateTime(date, TakeTime(words));
  if (!clock_time) return std::nullopt;
  return THttpDate{*clock_time, words.empty() ? "" : words.front()};
}

// For "+01", "+0100", "+01:00" or an abbreviation.
int ZoneMinutes(std::string_view word) {
  std::string zone(word.starts_with('+') || word.starts_with('-') ? word
                                                                  : ZoneAbbrevToOffset(word));
  if (zone.size() == 3) zone += "00";
  if (zone.size() == 6 && zone[3] == ':') zone.erase(3, 1);
  if (zone.size() != 5) return 0;

  const auto hours = TryStrToInt(zone.substr(1, 2));
  const auto minutes = TryStrToInt(zone.substr(3, 2));
  if (!hours || !minutes || !TryEncodeTime({*hours, *minutes})) return 0;
  return (*hours * 60 + *minutes) * (zone[0] == '-' ? -1 : 1);
}

std::string FormatHttpDate(TDateTime value, int day_digits, std::string_view zone) {
  const TTimeStamp stamp = ToTimeStamp(value);
  const TDateFields date = DecodeDate(stamp.Date);
  const TTimeFields time = DecodeTime(stamp.Time);
  TAZMIR_CHECK(date.Month >= 1);
  return Format("%.3s, %.*d %.3s %d %.2d:%.2d:%.2d %s", kDayNames[DayOfWeek(stamp.Date) - 1],
                day_digits, date.Day, kMonthNames[date.Month - 1], date.Year, time.Hour,
                time.Minute, time.Second, zone);
}

}  // namespace

TDateTime HttpDateToDateTime(std::string_view text) {
  const auto date = ParseHttpDate(text);
  return date ? date->clock_time : TDateTime();
}

TDateTime HttpDateToLocalDateTime(std::string_view text) {
  const auto date = ParseHttpDate(text);
  if (!date) return {};
  const int minutes = GetUTCOffsetMinutes() - ZoneMinutes(date->zone);
  return AddDateTimeClamped(date->clock_time, minutes / kMinutesPerDay);
}

std::string DateTimeToHttpDate(TDateTime utc) { return FormatHttpDate(utc, 2, "GMT"); }

std::string DateTimeToHttpDateLocal(TDateTime local, bool allow_gmt) {
  return FormatHttpDate(local, 1, FormatZoneSuffix(GetUTCOffsetMinutes(), allow_gmt));
}

std::string FormatZoneSuffix(int minutes, bool allow_gmt) {
  if (minutes == 0 && allow_gmt) return "GMT";
  return Format("%s%.2d%.2d", minutes < 0 ? "-" : "+", std::abs(minutes / 60),
                std::abs(minutes % 60));
}

}  // namespace tazmir
