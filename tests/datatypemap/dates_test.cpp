/*
 * Pins how dates, times, date-times and timestamps turn into each other and to and from text, down
 * to the status and the value left behind on failure. A row handed to Check holds a source and the
 * expected destination, then a status and options where the defaults do not do. Values that no
 * spelling can name are built from raw numbers. Conversions that raise stay out of the tables, and
 * tests that depend on the local zone use a fixture that sets TZ and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "datatypemap/cases.h"
#include "datatypemap/routines/date_text.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

// Day zero of TDateTime. It is what a failed conversion usually leaves, but a timestamp without a
// day gives it with success, so only the status tells the two apart.
constexpr std::string_view kFallback = "1899-12-30";
constexpr TOptions kRoomy{.room = 40};

// Takes the bytes of a double as they are, so it can hold counts that no date spells, such as -1
// or Nan. Day 0 is no date: 1000 converts to the time 0:0:1, but not to a dtDate.
TValue Milliseconds(std::string_view count) { return {dtDateTime, Make(dtDouble, count).bytes}; }
// Day 1 is 0001-01-01, so 0 is too low and 3652060 is one past 9999-12-31.
TValue Day(std::string_view number) { return {dtDate, Make(dtInt32, number).bytes}; }
TValue Time(std::string_view count) { return {dtTime, Make(dtInt32, count).bytes}; }

TEST(Dates, BetweenTheForms) {
  Check({
      {{dtDate, "2024-03-05"}, {dtDateTime, "2024-03-05"}},
      {Day("0"), {dtDateTime, kFallback}, csInvalidDateTimeValue},
      {Day("3652060"), {dtSQLTimeStamp, kFallback}, csInvalidDateTimeValue},
      {Time("86400001"), {dtSQLTimeStamp, "1899-12-31 0:0:0.001000"}},
      {Time("-1"), {dtDateTime, kFallback}, csInvalidDateTimeValue},
      {{dtDateTime, "1899-12-30 10:00"}, {dtTime, "10:00"}},
      {{dtDateTime, "2024-03-05 10:00"}, {dtTime, "10:00"}, csDataTruncated},
      {Milliseconds("1000"), {dtTime, "0:0:1"}},
      {Milliseconds("1000"), {dtDate, kFallback}, csInvalidDateTimeValue},
      {Milliseconds("-1"), {dtSQLTimeStamp, kFallback}, csInvalidDateTimeValue},
      {Milliseconds("Nan"), {dtDate, kFallback}, csInvalidDateTimeValue},
      {Milliseconds("1E300"), {dtTime, "0:0"}, csInvalidDateTimeValue},
      {{dtSQLTimeStamp, "1899-12-30 0:0:0.123456"}, {dtTime, "0:0:0.123"}},
      {{dtSQLTimeStamp, "#00"}, {dtDate, kFallback}},
      {{dtSQLTimeStamp, "2023-02-29"}, {dtDate, kFallback}, csInvalidSQLTimeStampValue},
      {{dtDateTime, "1899-12-29 06:00"}, Holding(TDateTime{-1.25})},
      {Milliseconds("-1"), Holding(TDateTime{0}), csInvalidDateTimeValue},
  });
}

TEST(Dates, ValuesThatNameNoDayRaise) {
  // Set to show that ignoring errors does not turn these failures into a status.
  const TOptions ignore{.room = 40, .ignore = true};
  EXPECT_RAISES(Convert(Milliseconds("5"), dtAnsiString, ignore), EConvertError,
                "'0.5' is not a valid timestamp");
  EXPECT_THROW(Convert(Milliseconds("5"), dtSQLTimeStamp, ignore), EConvertError);
  EXPECT_THROW(Convert(Day("0"), dtVariant, ignore), EConvertError);
  EXPECT_RAISES(Convert({dtSQLTimeStamp, "0-0-0 10:00"}, dtTime, ignore), EConvertError,
                "0-0-0 is not a valid date specification");
  // The day is valid here; it is the bare "a" that raises, since it begins none of the am/pm
  // forms.
  EXPECT_RAISES(Convert(Day("1"), dtMemo, {.format = "d a"}), EConvertError,
                "Illegal character in format string");
}

// TZ belongs to the whole process. The destructor restores it, and runs after a failed assertion
// as well.
class Zones : public testing::Test {
 protected:
  ~Zones() override { SetZone(old_zone_ ? old_zone_->c_str() : nullptr); }

  static void SetZone(const char* zone) {
    // Null removes the variable, which is not the same as making it empty. The tzset below makes
    // the C library read the new value.
    zone ? setenv("TZ", zone, 1) : unsetenv("TZ");
    tzset();
  }

 private:
  // Read before a test body can change TZ, and copied because the pointer from getenv need not
  // survive a setenv.
  std::optional<std::string> old_zone_ =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(Zones, OffsetValuesMoveToLocalTime) {
  // POSIX counts offsets westward, so this is +02:00. 20:00 at -03:30 is 23:30 UTC and thus 01:30
  // on the next day, while 23:00 UTC on 9999-12-31 would fall in the year 10000 and fails.
  SetZone("EAST-2");
  const TDataType zoned = dtSQLTimeStampOffset;
  Check({
      {{zoned, "2024-03-05 10:0:0.123456 +01:00"}, {dtSQLTimeStamp, "2024-03-05 11:0:0.123456"}},
      {{zoned, "2024-03-05 20:0:0.0 -03:30"}, {dtDateTime, "2024-03-06 01:30"}},
      {{zoned, "1800-01-01 10:0:0.0 +00:00"}, {dtDateTime, "1800-01-01 12:00"}},
      {{zoned, "9999-12-31 23:0:0.0 +00:00"},
       {dtSQLTimeStamp, kFallback},
       csInvalidSQLTimeStampValue},
      {{zoned, "2024-13-05 10:0:0.0 +00:00"}, {dtTime, "0:0"}, csInvalidSQLTimeStampValue},
      {{zoned, "2024-03-05 10:0:0.0 +02:75"},
       {dtSQLTimeStamp, "2024-03-05 10:00"},
       csInvalidSQLTimeStampValue},
  });
}

TEST_F(Zones, OtherValuesGetTheLocalOffsetButTextGetsNone) {
  // Local time is -03:30 here, and even the fallback for the invalid hour 24 carries that offset.
  SetZone("WEST+3:30");
  const TDataType zoned = dtSQLTimeStampOffset;
  Check({
      {{dtDate, "2024-03-05"}, {zoned, "2024-03-05 0:0:0.0 -03:30"}},
      {{dtSQLTimeStamp, "2024-03-05 1:2:3.4"}, {zoned, "2024-03-05 1:2:3.4 -03:30"}},
      {{dtSQLTimeStamp, "2024-03-05 24:00"},
       {zoned, "1899-12-30 0:0:0.0 -03:30"},
       csInvalidSQLTimeStampValue},
      {{dtAnsiString, "2024-03-05 1:02:03"}, {zoned, "2024-03-05 1:2:3.0 +00:00"}},
  });
}

// A string that is too short reports csValueOverflow and a memo csStringTruncated, yet cutting
// into the milliseconds of a given format is a success. A dtDateTime drops a time of less than a
// second, while a timestamp writes midnight and even adds it to a format that has no time. Offset
// values keep year-first order whatever the settings. Their spelled .5 means five microseconds,
// hence .000005, and a scale of 9 yields six digits.
TEST(Dates, ToText) {
  const TSpelled moment{dtDateTime, "2024-03-05 14:07:09.250"};
  const TSpelled midnight{dtSQLTimeStamp, "2024-03-05"};
  const TFormatSettings dotted{.ShortDateFormat = "dd.mm.yyyy"};
  Check({
      {moment, {dtWideString, "2024-03-05 14:07:09"}, csSuccess, kRoomy},
      {moment, {dtAnsiString, "2024-"}, csValueOverflow, {.room = 5}},
      {moment, {dtMemo, "2024-"}, csStringTruncated, {.room = 5}},
      {moment, {dtMemo, "14:07:09.250"}, csSuccess, {.format = "hh:mm:ss.zzz"}},
      {moment, {dtAnsiString, "14:07:09.2"}, csSuccess, {.room = 10, .format = "hh:mm:ss.zzz"}},
      {{dtDateTime, "2024-03-05 0:0:0.250"}, {dtMemo, "2024-03-05"}},
      {Day("0"), {dtAnsiStringRef, ""}, csInvalidDateTimeValue, kRoomy},
      {Day("3652060"), {dtMemo, ""}, csInvalidDateTimeValue},
      {midnight, {dtMemo, "2024-03-05 00:00:00.000"}, csSuccess, {.source_scale = 3}},
      {midnight, {dtMemo, "the 5 00:00:00"}, csSuccess, {.format = "'the' d"}},
      {midnight, {dtMemo, "5 00:00"}, csSuccess, {.format = "d hh:nn"}},
      {midnight, {dtMemo, "05.03.2024 00:00:00"}, csSuccess, {.settings = &dotted}},
      {{dtSQLTimeStamp, "1-1-1 0:0:9.123456"}, {dtMemo, "9.123"}, csSuccess, {.format = "s.zzz"}},
      {{dtSQLTimeStampOffset, "2024-03-05 1:2:3.5 -05:30"},
       {dtMemo, "2024-03-05 01:02:03.000005 -05:30"},
       csSuccess,
       {.source_scale = 9, .settings = &dotted}},
  });
}

TEST(Dates, FromText) {
  const TOptions day_first{.format = "dd.mm.yyyy hh:mm:ss"};
  const TFormatSettings dotted{.ShortDateFormat = "dd.mm.yyyy"};
  Check({
      {{dtAnsiString, "2021-05-06 12:00"}, {dtDate, "2021-05-06"}, csDataTruncated},
      {{dtAnsiString, "06.05.2021"}, {dtDate, "2021-05-06"}, csSuccess, {.format = "dd.mm.yyyy"}},
      {{dtAnsiString, "2021-02-30"}, {dtDate, kFallback}, csInvalidDateTimeValue},
      {{dtAnsiString, "13:99"}, {dtTime, "0:0"}, csInvalidDateTimeValue},
      {{dtMemo, "06.05.2021 1:02 pm"}, {dtDateTime, "2021-05-06 13:02"}, csSuccess, day_first},
      {{dtWideString, "06.05.2021 1:2:3.7 "},
       {dtSQLTimeStamp, "2021-05-06 1:2:3.700000"},
       csSuccess,
       day_first},
      {{dtAnsiString, "12:34:56.1234567"}, {dtSQLTimeStamp, "1899-12-30 12:34:56.123456"}},
      {{dtAnsiString, "12:34:56.x"}, {dtSQLTimeStamp, kFallback}, csInvalidDateTimeValue},
  });
  // For a timestamp these types are read by the settings and the format is passed over, unlike the
  // dtWideString row above.
  for (TDataType by_settings : {dtAnsiString, dtMemo, dtWideMemo}) {
    const TSpelled text{by_settings, "06.05.2021"};
    Check({
        {text, {dtSQLTimeStamp, kFallback}, csInvalidDateTimeValue, day_first},
        {text, {dtSQLTimeStamp, "2021-05-06"}, csSuccess, {.settings = &dotted}},
    });
  }
}

// A format longer than the number given loses its last group whole, with the separator before it.
// This happens once, so even 0 leaves hh:mm:ss, and a group that stands alone stays.
TEST(Dates, TrimTimeFormat) {
  using TDataConverters::TrimTimeFormat;
  EXPECT_EQ(TrimTimeFormat("hh:mm:ss.zzz", 12), "hh:mm:ss.zzz");
  EXPECT_EQ(TrimTimeFormat("hh:mm:ss.zzz", 9), "hh:mm:ss");
  EXPECT_EQ(TrimTimeFormat("hh:mm:ss.zzz", 0), "hh:mm:ss");
  EXPECT_EQ(TrimTimeFormat("ss.zzz AM/PM", 2), "ss.zzz");
  EXPECT_EQ(TrimTimeFormat("A/P", 1), "A/P");
}

}  // namespace
}  // namespace tazmir::test
