/*
 * Checks date arithmetic, HTTP date reading and writing, and SQL timestamps with a zone offset.
 * Python supplies seeded random moments in several notations, and a scoped time zone makes the
 * local results predictable. The last test leaves UTC and follows one moment to local time and
 * back through the HTTP and SQL forms.
 */
#include "foundation/time/date_math.h"
#include "foundation/time/http_date.h"
#include "foundation/time/sql_timestamp.h"
#include "runtime/date_text.h"
#include "runtime/number_text.h"
#include "scoped_zone.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

std::string Text(TDateTime value) { return FormatDateTime("yyyy-mm-dd hh:nn:ss", value); }

// Before day zero the fraction still counts forward from midnight, so -1.25 is 06:00 on day -1.
// Adding half a day gives 18:00 on the same day, -1.75, where plain addition would give -0.75. In
// the last case the sum rounds up to midnight and must carry into the next day.
TEST(DateMath, AddsAcrossTheEpoch) {
  const struct {
    double value, days, sum;
  } cases[] = {{1.5, 0.75, 2.25},   {-1.25, 0.5, -1.75}, {-1.75, 0.5, 0.25},
               {0.25, -0.5, -1.75}, {-5.5, 0.5, -4},     {-9000.5, 0.5 - 1e-15, -8999}};
  for (const auto& [value, days, sum] : cases) EXPECT_EQ(AddDateTime({value}, days).days, sum);
  EXPECT_EQ(AddDateTimeClamped({-693593}, -2), kLowestDateTime);
}

TEST(DateMath, Encodes) {
  // Weekday 0 is Sunday. A count beyond the month's last such day falls back to it, so the ninth
  // Sunday of October 2024 is the 27th.
  EXPECT_EQ(Text(EncodeNthDayOfWeek(2024, 3, 0, 2, {2})), "2024-03-10 02:00:00");
  EXPECT_EQ(Text(EncodeNthDayOfWeek(2024, 3, 5, 1)), "2024-03-01 00:00:00");
  EXPECT_EQ(Text(EncodeNthDayOfWeek(2024, 3, 0, 5)), "2024-03-31 00:00:00");
  EXPECT_EQ(Text(EncodeNthDayOfWeek(2024, 10, 0, 9)), "2024-10-27 00:00:00");
  // 1900 was not a leap year, so 29 February must be refused.
  EXPECT_RAISES(EncodeDateTimeValue({1900, 2, 29}), EConvertError,
                "Invalid argument to date encode");
}

TEST(HttpDate, AgreesWithPython) {
  // With UTC as the local zone, the local results can be compared directly with the UTC text.
  const test::ScopedZone utc("UTC");
  // Each line gives one moment four times: plain, as a GMT date, with an offset from -12 to +14
  // hours, and in the ctime layout. The moments run from 1800 to about 2116, so they lie on both
  // sides of day zero.
  const auto lines = test::Split(test::RunPython(R"(
import datetime as dt, email.utils, random
random.seed(1)
for _ in range(300):
    moment = dt.datetime(1800, 1, 1, tzinfo=dt.timezone.utc)
    moment += dt.timedelta(seconds=random.randrange(10**10))
    zone = dt.timezone(dt.timedelta(minutes=15 * random.randint(-48, 56)))
    print(f"{moment:%Y-%m-%d %H:%M:%S}", email.utils.format_datetime(moment, usegmt=True),
          email.utils.format_datetime(moment.astimezone(zone)), moment.ctime(), sep="|")
)"));
  ASSERT_EQ(lines.size(), 300);
  for (const std::string& line : lines) {
    const auto forms = test::Split(line, '|');
    EXPECT_EQ(DateTimeToHttpDate(StrToDateTime(forms[0])), forms[1]);
    for (const int form : {1, 2, 3}) {
      EXPECT_EQ(Text(HttpDateToLocalDateTime(forms[form])), forms[0]) << forms[form];
    }
  }
}

TEST(HttpDate, ReadsLooseFormsAndZones) {
  const test::ScopedZone utc("UTC");
  // Two-digit years below 50 belong to this century, and 101 counts from 1900. An offset is
  // subtracted: 13:30 at +01 is 12:30. AMT and PMST are zone names and not AM or PM with letters
  // behind. An unknown name or malformed offset is ignored.
  const std::pair<const char*, const char*> cases[] = {
      {"Sunday, 06-Nov-94 08:49:37 GMT", "1994-11-06 08:49:37"},
      {" sun,6 nov 49 8.49 ", "2049-11-06 08:49:00"},
      {"1 août 50", "1950-08-01 00:00:00"},
      {"Okt 3 101 08:49:37.5", "2001-10-03 08:49:37"},
      {"1 Jan 2020 12:30 AM", "2020-01-01 00:30:00"},
      {"1 Jan 2020 1:30PM +01", "2020-01-01 12:30:00"},
      {"1 Jan 2020 1:30 PM -01:30", "2020-01-01 15:00:00"},
      {"1 Jan 2020 12:30 AMT", "2020-01-01 16:30:00"},
      {"1 Jan 2020 1:30 PMST", "2020-01-01 04:30:00"},
      {"1 Jan 2020 12:30 cst", "2020-01-01 02:00:00"},
      {"1 Jan 2020 12:30 Mars", "2020-01-01 12:30:00"},
      {"1 Jan 2020 12:30 +9999", "2020-01-01 12:30:00"},
      {"1 Jan 2020 12:30 +1", "2020-01-01 12:30:00"}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Text(HttpDateToLocalDateTime(text)), expected) << text;
  }
  // This variant leaves the written time as it is and does not apply the offset.
  EXPECT_EQ(Text(HttpDateToDateTime("1 Jan 2020 12:30 +0500")), "2020-01-01 12:30:00");

  // Unreadable dates give the zero value and no exception.
  for (const char* text : {"", "Sun", "0", "-1", "30 Feb 2020", "1 Foo 2020", "1 Jan 2020 24:00"}) {
    EXPECT_EQ(HttpDateToLocalDateTime(text), TDateTime()) << text;
  }
}

TEST(LocalZone, MayBeAFractionOfAnHourEastOrWest) {
  for (const char* name : {"Asia/Kolkata", "America/St_Johns"}) {
    const test::ScopedZone zone(name);
    // The system's date program supplies the expected offset, so it must run while the scoped zone
    // is set.
    const std::string suffix = test::Split(test::RunProgram({"date", "+%z"})).at(0);
    ASSERT_TRUE(suffix.ends_with("30")) << name;

    // Noon UTC falls on the same Sunday in both zones, which lets the date below be a fixed text.
    const TDateTime utc = StrToDateTime("2020-01-05 12:00:00");
    const TDateTime local = UTCToLocalDateTime(utc);
    const std::string written = DateTimeToHttpDateLocal(local, true);
    EXPECT_EQ(written, FormatDateTime("'Sun, 5 Jan 2020' hh:nn:ss ", local) + suffix);
    EXPECT_EQ(Text(HttpDateToLocalDateTime(written)), Text(local));
    EXPECT_EQ(Text(HttpDateToLocalDateTime(DateTimeToHttpDate(utc))), Text(local));

    const TSQLTimeStampOffset zoned = DateTimeToSQLTimeStampOffset(local);
    // The first three characters are the sign and the hours, such as -03 from -0330.
    EXPECT_EQ(zoned.TimeZoneHour, StrToInt(suffix.substr(0, 3)));
    EXPECT_EQ(SQLTimeStampOffsetToUTC(zoned), DateTimeToSQLTimeStamp(utc));
  }
  EXPECT_EQ(FormatZoneSuffix(0, true), "GMT");
  EXPECT_EQ(FormatZoneSuffix(0, false), "+0000");
}

}  // namespace
}  // namespace tazmir
