#pragma once

#include <array>
#include <string_view>

namespace tazmir {

// How numbers, dates and times are written. The texts are views: whoever changes a copy of the
// settings keeps the new text alive.
struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ' ';
  char DateSeparator = '-';
  char TimeSeparator = ':';
  std::string_view ShortDateFormat = "yyyy-mm-dd";
  std::string_view LongDateFormat = "dd mmmm yyyy";
  std::string_view ShortTimeFormat = "hh:nn";
  std::string_view LongTimeFormat = "hh:mm:ss";
  std::string_view TimeAMString = "AM";
  std::string_view TimePMString = "PM";
};

// The formats of the whole system, whatever the user's locale.
inline constexpr TFormatSettings kDefaultFormatSettings;

// The first three letters of a name are its short form.
inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<std::string_view, 7> kDayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace tazmir
