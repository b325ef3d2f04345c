/*
 * Checks calendar arithmetic and the text forms of dates. Day numbers are compared with Python
 * over the whole supported calendar, and the remaining tests pin down the edges: fractions before
 * the epoch, values that are no date, format letters and lenient parsing. Expected texts rely on
 * the default format settings unless a test passes its own.
 */
#include "runtime/date_time.h"

#include <cmath>

#include "runtime/bytes.h"
#include "runtime/date_text.h"
#include "runtime/format.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(DateTime, EveryDayAgreesWithPython) {
  // Python sends one 32-bit integer per day with year, month, day and weekday packed in decimal.
  // Saturday 2024-03-09 is 202403097, since the weekday runs from 1 for Sunday to 7 for Saturday.
  const std::string expected = test::RunPython(R"(
import array, datetime, sys
days = map(datetime.date.fromordinal, range(1, datetime.date.max.toordinal() + 1))
sys.stdout.buffer.write(array.array("i", (
    d.year * 100000 + d.month * 1000 + d.day * 10 + d.isoweekday() % 7 + 1 for d in days)))
)");
  // Must stop the test on a mismatch, because the loop below reads from this buffer at offsets
  // that depend on the day number.
  ASSERT_EQ(expected.size(), kLastDay.value * sizeof(int32_t));
  for (TDayNumber day = kFirstDay; day <= kLastDay; ++day.value) {
    const TDateFields date = DecodeDate(day);
    const int packed = date.Year * 100000 + date.Month * 1000 + date.Day * 10 + DayOfWeek(day);
    // Taking the day number from the last millisecond gives each day a different time. There are
    // about 3.65 million days and 86.4 million milliseconds, so the result stays in range.
    const TTimeStamp stamp{day, {kMillisecondsPerDay - 1 - day.value}};
    if (packed != LoadUnaligned<int32_t>(&expected[(day.value - 1) * sizeof(int32_t)]) ||
        EncodeDate(date) != day || ToTimeStamp(DateTimeFromTimeStamp(stamp)) != stamp) {
      // Returns at the first wrong day, which keeps one systematic error from printing millions of
      // failures.
      FAIL() << "day " << day.value;
    }
  }
}

TEST(DateTime, FractionCountsForwardOnBothSidesOfTheEpoch) {
  // The whole part picks the day and the size of the fraction counts forward from its midnight, so
  // -1.25 is 06:00 on 1899-12-29. A fraction that rounds up to a full day carries: -1.9999999999
  // becomes midnight of 1899-12-30, and midnight prints without a time.
  const std::pair<double, const char*> kCases[] = {{-1.25, "1899-12-29 06:00:00"},
                                                   {0.75, "1899-12-30 18:00:00"},
                                                   {1.9999999999, "1900-01-01"},
                                                   {-1.9999999999, "1899-12-30"}};
  for (const auto& [days, text] : kCases) EXPECT_EQ(DateTimeToStr({days}), text);
  EXPECT_EQ(EncodeDateTime({1899, 12, 29}, {6}).days, -1.25);
}

TEST(DateTime, RefusesWhatIsNoDate) {
  EXPECT_RAISES(EncodeDate({1900, 2, 29}), EConvertError,
                "1900-2-29 is not a valid date specification");
  EXPECT_RAISES(EncodeTime({24}), EConvertError, "24:0:0.0 is not a valid time specification");
  EXPECT_RAISES(DateTimeFromTimeStamp({}), EConvertError, "'0.0' is not a valid timestamp");
  // Not-a-number, infinity and a count far past the calendar must give an empty result, not an
  // overflowing integer conversion.
  for (double days : {std::nan(""), HUGE_VAL, 3e9}) EXPECT_FALSE(TryToTimeStamp(TDateTime{days}));
}

TEST(DateText, Formats) {
  const TSQLTimeStamp value{2024, 3, 9, 14, 7, 5, 250'100};
  // The letter m means minutes after an hour and month elsewhere. A later am/pm mark turns the
  // hour before it into 12-hour form, so 14 becomes 02, while t still prints 14:07. A long run of
  // z stops at seven digits.
  const std::pair<const char*, const char*> kCases[] = {
      {"", "2024-03-09 14:07:05"},
      {"d/m/yy h:m:s.zzz zzzzzzzz", "9-3-24 14:7:5.250 2501000"},
      {"ddd dddd mmm, dddddd", "Sat Saturday Mar, 09 March 2024"},
      {"hh 'a' am/pm, h A/P ampm t", "02 a pm, 2 P PM 14:07"},
  };
  for (const auto& [format, text] : kCases) EXPECT_EQ(SQLTimeStampToStr(format, value), text);

  // The two formatters differ. For one millisecond past midnight this one prints the time after c,
  // while FormatDateTime leaves it out. A lone a is copied here and refused there.
  EXPECT_EQ(SQLTimeStampToStr("a c", {1, 1, 1, 0, 0, 0, 1000}), "a 0001-01-01 00:00:00");
  EXPECT_EQ(FormatDateTime("c", TTimeStamp{kFirstDay, {1}}), "0001-01-01");
  EXPECT_RAISES(FormatDateTime("a", TDateTime()), EConvertError,
                "Illegal character in format string");
}

TEST(DateText, Parses) {
  const auto read = [](std::string_view text, const TFormatSettings& settings = {}) {
    const auto value = TryParseDateTime(text, settings);
    return value ? SQLTimeStampToStr("c.zzzzzz", *value) : "nothing";
  };
  // Digits past the sixth are cut off, and extra blanks around and between the parts are accepted.
  EXPECT_EQ(read(" 2024-3-9  14:07:05.1234567 "), "2024-03-09 14:07:05.123456");
  EXPECT_EQ(read("12:30 am"), "1899-12-30 00:30:00.000000");
  // A year written with four digits is taken literally, so 0099 stays 99 and is not moved into a
  // nearby century.
  EXPECT_EQ(read("9.3.0099 1:2:3.5PM", {.DateSeparator = '.', .ShortDateFormat = "dd.mm.yyyy"}),
            "0099-03-09 13:02:03.500000");
  for (const char* text :
       {"", "2023-2-29", "2024-1-1-1", "2024-1-1T1:00", "24:00", "1:", "1:00 +02:00"}) {
    EXPECT_EQ(read(text), "nothing") << text;
  }

  // Two-digit years fall in a window from 50 years back to 49 ahead. If the current year were
  // 2024, 73 would mean 2073 and 74 would mean 1974.
  const int year = DecodeDate(ToTimeStamp(Now()).Date).Year;
  EXPECT_EQ(TryParseDateTime("3-9")->Year, year);
  EXPECT_EQ(TryParseDateTime(Format("%.2d-1-1", (year + 49) % 100))->Year, year + 49);
  EXPECT_EQ(TryParseDateTime(Format("%.2d-1-1", (year + 50) % 100))->Year, year - 50);
}

}  // namespace
}  // namespace tazmir
