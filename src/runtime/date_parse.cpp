#include <algorithm>
#include <array>

#include "runtime/date_text.h"
#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr size_t kFractionDigits = 6;

std::string_view TakeDigits(std::string_view& text) {
  const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
  text.remove_prefix(digits.size());
  return digits;
}

// Up to three short numbers with a separator between them.
struct TNumbers {
  std::array<std::string_view, 3> digits;
  size_t count = 0;

  int operator[](size_t index) const { return index < count ? StrToInt(digits[index]) : 0; }
};

std::optional<TNumbers> TakeNumbers(std::string_view& text, char separator) {
  TNumbers numbers;
  while (true) {
    text = TrimLeft(text);
    const std::string_view digits = TakeDigits(text);
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    numbers.digits[numbers.count++] = digits;
    text = TrimLeft(text);
    if (numbers.count == 3 || !text.starts_with(separator)) return numbers;
    text.remove_prefix(1);
  }
}

// The letters D, M and Y as they first appear in the format.
std::string FieldOrder(std::string_view format) {
  std::string order;
  for (char letter : UpperCase(format) + "YMD") {
    if ((letter == 'D' || letter == 'M' || letter == 'Y') && order.find(letter) == order.npos) {
      order += letter;
    }
  }
  return order;
}

TDateFields Today() { return DecodeDate(ToTimeStamp(Now()).Date); }

int FullYear(std::string_view digits) {
  const int year = StrToInt(digits);
  if (digits.size() > 2) return year;
  const int first = Today().Year - 50;
  return first + (year - first % 100 + 100) % 100;
}

std::optional<TDateFields> ParseDate(std::string_view text, const TFormatSettings& settings) {
  const auto numbers = TakeNumbers(text, settings.DateSeparator);
  if (!numbers || !text.empty()) return std::nullopt;

  std::string order = FieldOrder(settings.ShortDateFormat);
  if (numbers->count < 3) std::erase(order, 'Y');
  if (numbers->count < 2) std::erase(order, 'M');

  TDateFields date = numbers->count < 3 ? Today() : TDateFields();
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == 'Y') date.Year = FullYear(numbers->digits[i]);
    if (order[i] == 'M') date.Month = (*numbers)[i];
    if (order[i] == 'D') date.Day = (*numbers)[i];
  }
  return TryEncodeDate(date) ? std::optional(date) : std::nullopt;
}

std::optional<TSQLTimeStamp> ParseTime(std::string_view text, TDateFields date,
                                       const TFormatSettings& settings) {
  const auto numbers = TakeNumbers(text, settings.TimeSeparator);
  if (!numbers || numbers->count < 2) return std::nullopt;
  TTimeFields time{(*numbers)[0], (*numbers)[1], (*numbers)[2]};

  std::string fraction;
  if (numbers->count == 3 && text.starts_with(settings.DecimalSeparator)) {
    text.remove_prefix(1);
    fraction = TakeDigits(text);
    if (fraction.empty()) return std::nullopt;
  }
  fraction.resize(kFractionDigits, '0');

  if (const std::string_view half = Trim(text); !half.empty()) {
    const bool morning = SameText(half, "AM") || SameText(half, settings.TimeAMString);
    const bool evening = SameText(half, "PM") || SameText(half, settings.TimePMString);
    if (!(morning || evening) || time.Hour > 12) return std::nullopt;
    time.Hour = time.Hour % 12 + (morning ? 0 : 12);
  }
  if (!TryEncodeTime(time)) return std::nullopt;

  TSQLTimeStamp value = MakeSQLTimeStamp(date, time);
  value.Fractions = StrToInt<uint32_t>(fraction);
  return value;
}

}  // namespace

std::optional<TSQLTimeStamp> TryParseDateTime(std::string_view text,
                                              const TFormatSettings& settings) {
  text = Trim(text);
  const size_t separator = text.find(settings.TimeSeparator);
  if (separator == std::string_view::npos) {
    const auto date = ParseDate(text, settings);
    return date ? std::optional(MakeSQLTimeStamp(*date, {})) : std::nullopt;
  }
  const size_t blank = text.rfind(' ', separator);
  if (blank == std::string_view::npos) return ParseTime(text, DecodeDate(kDateTimeEpoch), settings);
  const auto date = ParseDate(text.substr(0, blank), settings);
  return date ? ParseTime(text.substr(blank), *date, settings) : std::nullopt;
}

std::optional<TDateTime> TryStrToDateTime(std::string_view text, const TFormatSettings& settings) {
  const auto value = TryParseDateTime(text, settings);
  return value ? TrySQLTimeStampToDateTime(*value) : std::nullopt;
}

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings) {
  if (const auto value = TryStrToDateTime(text, settings)) return *value;
  throw EConvertError(Format("\"%s\" is not a valid date and time", text));
}

}  // namespace tazmir
