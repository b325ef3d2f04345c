#include <algorithm>

#include "runtime/date_text.h"
#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

enum class TSource { kSQLTimeStamp, kDateTime };

bool StartsWithHalfOfDay(std::string_view format) {
  return StartsWithText(format, "am/pm") || StartsWithText(format, "a/p") ||
         StartsWithText(format, "ampm");
}

// Removes the literal text that an opening quote, already taken, began.
std::string_view TakeQuoted(std::string_view& format, char quote) {
  const std::string_view text = format.substr(0, format.find(quote));
  format.remove_prefix(std::min(text.size() + 1, format.size()));
  return text;
}

// Whether the hour that stands just before `rest` has a half of the day after it.
bool HalfOfDayFollows(std::string_view rest) {
  while (!rest.empty() && UpCase(rest[0]) != 'H') {
    const char c = rest[0];
    if (UpCase(c) == 'A') return StartsWithHalfOfDay(rest);
    rest.remove_prefix(1);
    if (c == '"' || c == '\'') TakeQuoted(rest, c);
  }
  return false;
}

class TDateFormatter {
 public:
  TDateFormatter(const TSQLTimeStamp& value, const TFormatSettings& settings, TSource source,
                 int depth = 0)
      : value_(value), settings_(settings), source_(source), depth_(depth) {}

  std::string Run(std::string_view format) && {
    for (rest_ = format; !rest_.empty();) {
      const char c = rest_[0];
      if (IsAsciiLetter(c)) {
        WriteLetter(UpCase(c));
        previous_letter_ = UpCase(c);
      } else {
        rest_.remove_prefix(1);
        WriteSymbol(c);
      }
    }
    return std::move(text_);
  }

 private:
  void WriteSymbol(char c) {
    if (c == '"' || c == '\'') {
      text_ += TakeQuoted(rest_, c);
    } else if (c == '/' || c == ':') {
      const char separator = c == '/' ? settings_.DateSeparator : settings_.TimeSeparator;
      if (separator != '\0') text_ += separator;
    } else {
      text_ += c;
    }
  }

  void WriteLetter(char letter) {
    if (StartsWithHalfOfDay(rest_)) return WriteHalfOfDay();
    const std::string_view run = rest_.substr(0, rest_.find_first_not_of(rest_[0]));
    const size_t count = run.size();
    rest_.remove_prefix(count);
    switch (letter) {
      case 'Y':
        return WriteYear(count);
      case 'M':
        return previous_letter_ == 'H' ? WriteNumber(value_.Minute, count) : WriteMonth(count);
      case 'D':
        return WriteDay(count);
      case 'H':
        return WriteHour(count);
      case 'N':
        return WriteNumber(value_.Minute, count);
      case 'S':
        return WriteNumber(value_.Second, count);
      case 'Z':
        text_ += Format("%.6d0", value_.Fractions).substr(0, count);
        return;
      case 'T':
        return Expand(count == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat);
      case 'C':
        return WriteGeneralForm();
      case 'A':
        if (source_ == TSource::kDateTime)
          throw EConvertError("Illegal character in format string");
        if (count >= 3) return WriteDay(std::min<size_t>(count, 4));
        [[fallthrough]];
      default:
        text_ += run;
    }
  }

  void WriteNumber(int number, size_t count) {
    if (count >= 2 && number < 10) text_ += '0';
    text_ += std::to_string(number);
  }

  void WriteName(std::string_view name, size_t count) {
    text_ += count == 3 ? name.substr(0, 3) : name;
  }

  void WriteYear(size_t count) {
    text_ += count <= 2 ? Format("%.2d", value_.Year % 100) : Format("%.4d", value_.Year);
  }

  void WriteMonth(size_t count) {
    if (count <= 2) return WriteNumber(value_.Month, count);
    if (value_.Month >= 1 && value_.Month <= 12) WriteName(kMonthNames[value_.Month - 1], count);
  }

  void WriteDay(size_t count) {
    if (count <= 2) return WriteNumber(value_.Day, count);
    if (count >= 5)
      return Expand(count == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat);
    WriteName(kDayNames[DayOfWeek(EncodeDate(DateFieldsOf(value_))) - 1], count);
  }

  void WriteHour(size_t count) {
    const bool twelve_hours = half_of_day_written_ || HalfOfDayFollows(rest_);
    WriteNumber(twelve_hours ? (value_.Hour + 11) % 12 + 1 : value_.Hour, count);
  }

  void WriteHalfOfDay() {
    const bool morning = value_.Hour < 12;
    half_of_day_written_ = true;
    if (StartsWithText(rest_, "ampm")) {
      text_ += morning ? settings_.TimeAMString : settings_.TimePMString;
      rest_.remove_prefix(4);
    } else {
      const size_t size = rest_.find('/');
      text_ += rest_.substr(morning ? 0 : size + 1, size);
      rest_.remove_prefix(2 * size + 1);
    }
  }

  void WriteGeneralForm() {
    Expand(settings_.ShortDateFormat);
    const bool fraction_counts = source_ == TSource::kSQLTimeStamp && value_.Fractions != 0;
    if (value_.Hour + value_.Minute + value_.Second != 0 || fraction_counts) {
      text_ += ' ';
      Expand(settings_.LongTimeFormat);
    }
  }

  // The settings' formats may name one another, so they nest only once.
  void Expand(std::string_view format) {
    if (depth_ == 0) text_ += TDateFormatter(value_, settings_, source_, depth_ + 1).Run(format);
  }

  const TSQLTimeStamp& value_;
  const TFormatSettings& settings_;
  const TSource source_;
  const int depth_;
  std::string_view rest_;
  std::string text_;
  char previous_letter_ = '\0';
  bool half_of_day_written_ = false;
};

std::string Formatted(std::string_view format, const TSQLTimeStamp& value,
                      const TFormatSettings& settings, TSource source) {
  return TDateFormatter(value, settings, source).Run(format.empty() ? "c" : format);
}

}  // namespace

std::string SQLTimeStampToStr(std::string_view format, const TSQLTimeStamp& value,
                              const TFormatSettings& settings) {
  return Formatted(format, value, settings, TSource::kSQLTimeStamp);
}

std::string FormatDateTime(std::string_view format, TTimeStamp value,
                           const TFormatSettings& settings) {
  return Formatted(format, MakeSQLTimeStamp(DecodeDate(value.Date), DecodeTime(value.Time)),
                   settings, TSource::kDateTime);
}

std::string FormatDateTime(std::string_view format, TDateTime value,
                           const TFormatSettings& settings) {
  return FormatDateTime(format, ToTimeStamp(value), settings);
}

}  // namespace tazmir
