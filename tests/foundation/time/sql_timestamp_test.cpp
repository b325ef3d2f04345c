/*
 * Exercises the conversions between broken-down timestamps, with and without an offset, and day
 * counts, text and variants. Most tests send a value out and back, or run a table of inputs
 * through one function. They share a single constant moment and no mutable state, so their order
 * is free. Where a message matters, the exact text is compared as well as the exception class.
 */
#include "foundation/time/sql_timestamp.h"

#include "runtime/variant.h"
#include "support/raises.h"

namespace tazmir {
namespace {

constexpr TSQLTimeStamp kMoment{2024, 1, 2, 10, 20, 30};

TEST(SQLTimeStamp, FractionsAreMicroseconds) {
  EXPECT_EQ(ParseFractions("2024-01-02 10:20:30.5"), 500000);
  // The seventh digit is dropped, not rounded: .0004567 s is 456.7 microseconds and gives 456.
  EXPECT_EQ(ParseFractions("10:20:30.0004567"), 456);
  EXPECT_EQ(ParseFractions("10:20:30 5"), 0);

  // 06:00 on the day before 1899-12-30 is the day count -1.25, so this covers the negative side.
  // Day counts carry milliseconds, which is why 123999 microseconds come back as 123000.
  TSQLTimeStamp value = StrToSQLTimeStamp("1899-12-29 06:00:00.123999");
  EXPECT_EQ(DateTimeToSQLTimeStamp(SQLTimeStampToDateTime(value)),
            (TSQLTimeStamp{1899, 12, 29, 6, 0, 0, 123000}));
  // One million microseconds is 1000 milliseconds, one past the largest fraction, and the message
  // prints it in milliseconds.
  value.Fractions = 1'000'000;
  EXPECT_RAISES(SQLTimeStampToDateTime(value), EConvertError,
                "6:0:0.1000 is not a valid time specification");
}

TEST(SQLTimeStamp, OnlyAllZerosAreBlank) {
  EXPECT_EQ(SQLTimeStampToDateTime({}), TDateTime());
  // A single microsecond or an offset of one hour already makes the value non-blank, and then its
  // zero year, month and day are refused.
  EXPECT_THROW((void)SQLTimeStampToDateTime({.Fractions = 1}), EConvertError);
  EXPECT_THROW((void)SQLTimeStampOffsetToDateTime({{}, 1, 0}), EConvertError);
}

TEST(SQLTimeStamp, ChecksItsFields) {
  // The date part is all zeros here, and the check still lets it through with an hour set.
  CheckSQLTimeStamp({.Hour = 23});
  EXPECT_RAISES(VarSQLTimeStampCreate({2023, 2, 29}), EConvertError,
                "Invalid date/timestamp : \"2023-2-29\"");
  EXPECT_RAISES(CheckSQLTimeStamp({.Hour = 24}), EConvertError, "Invalid SQL date/time values");

  // The two checks differ in two rows: an offset of -14:00 and the all-zero value pass
  // CheckSQLTimeStampOffset but are not valid. The sign belongs to the hour alone, so a minute of
  // -1 is refused even after a positive hour.
  const struct {
    TSQLTimeStampOffset value;
    bool valid, passes_check;
  } cases[] = {{{kMoment, 14, 0}, true, true},
               {{kMoment, 14, 1}, false, false},
               {{kMoment, -12, 59}, true, true},
               {{kMoment, -14, 0}, false, true},
               {{kMoment, -14, 1}, false, false},
               {{kMoment, 1, -1}, false, false},
               {{kMoment, 1, 60}, false, false},
               {{{2024, 1, 0}}, false, false},
               {{{0, 1, 1}}, false, false},
               {{{2000, 2, 29}}, true, true},
               {{}, false, true}};
  for (const auto& [value, valid, passes_check] : cases) {
    SCOPED_TRACE(testing::PrintToString(value));
    EXPECT_EQ(IsValidSQLTimeStampOffset(value), valid);
    if (passes_check) {
      EXPECT_NO_THROW(CheckSQLTimeStampOffset(value));
    } else {
      EXPECT_THROW(CheckSQLTimeStampOffset(value), EConvertError);
    }
  }
}

TEST(SQLTimeStampOffset, MovesToUtcAndBack) {
  // The rows cross a leap day, a year end and a half-hour offset: 22:00 at -03:30 is 01:30 UTC on
  // the next day. A trailing blank with no offset after it reads as offset zero.
  const std::pair<const char*, const char*> cases[] = {
      {"2024-03-01 00:30:01.000002 +01:00", "2024-02-29 23:30:01.000002"},
      {"2023-12-31 22:00:00 -03:30", "2024-01-01 01:30:00"},
      {"2024-01-02 10:00:00 +00:30", "2024-01-02 09:30:00"},
      {"2024-01-02 10:00:00 ", "2024-01-02 10:00:00"}};
  for (const auto& [zoned_text, utc_text] : cases) {
    const TSQLTimeStampOffset zoned = StrToSQLTimeStampOffset(zoned_text);
    const TSQLTimeStamp utc = StrToSQLTimeStamp(utc_text);
    EXPECT_EQ(SQLTimeStampOffsetToUTC(zoned), utc) << zoned_text;
    // The first member holds UTC on the way in, and the result is the local time at the given
    // offset.
    EXPECT_EQ(UTCToSQLTimeStampOffsetLocal({utc, zoned.TimeZoneHour, zoned.TimeZoneMinute}),
              zoned.Local);
    EXPECT_EQ(CompareSQLTimeStampOffset(zoned, {utc}), 0);
  }
}

TEST(SQLTimeStampOffset, TheEndOfTheCalendarDoesNotWrap) {
  // 23:00 at -02:00 would be 01:00 UTC in the year 10000, which has no representation. The
  // conversion raises, yet the comparison must still give an order.
  const TSQLTimeStampOffset last{{9999, 12, 31, 23}, -2, 0};
  EXPECT_THROW((void)SQLTimeStampOffsetToUTC(last), EConvertError);
  EXPECT_EQ(CompareSQLTimeStampOffset(last, {kMoment}), 1);
  EXPECT_EQ(CompareSQLTimeStampOffset({}, {kMoment}), -1);
}

TEST(SQLTimeStampOffset, RefusesBadText) {
  for (const char* text : {"", "x", "10:20:30 15:30", "10:20:30 +15:00", "10:20:30 +05",
                           "2024-02-30 10:20:30 +01:00"}) {
    EXPECT_RAISES(StrToSQLTimeStampOffset(text), EConvertError,
                  "Could not parse SQL TimeStamp Offset string")
        << text;
  }
  // For these texts even the Try form raises instead of returning an empty result, so callers must
  // be ready for both.
  for (const char* text : {"10:20:30 +x", "10:20:30  "}) {
    EXPECT_THROW((void)TryStrToSQLTimeStampOffset(text), EConvertError) << text;
  }
  EXPECT_RAISES(StrToSQLTimeStamp(""), EConvertError, "Could not parse SQL TimeStamp string");
}

TEST(SQLTimeStamp, ComesOutOfVariants) {
  EXPECT_EQ(VarToSQLTimeStamp(Null), TSQLTimeStamp());
  // Day 0 is 1899-12-30, so 2.5 is noon on 1900-01-01.
  EXPECT_EQ(VarToSQLTimeStamp(2.5), (TSQLTimeStamp{1900, 1, 1, 12}));
  EXPECT_EQ(VarToSQLTimeStamp(VarSQLTimeStampCreate(kMoment)), kMoment);
  EXPECT_RAISES(VarToSQLTimeStamp("2024-01-02"), EVariantError, "Invalid variant type cast");
  // Text is accepted for the offset type but was refused just above for the plain one. The minute
  // stays positive because the hour carries the sign.
  EXPECT_EQ(VarToSQLTimeStampOffset(u"2024-01-02 10:20:30 -05:30"),
            (TSQLTimeStampOffset{kMoment, -5, 30}));
  EXPECT_THROW((void)VarToSQLTimeStampOffset(1), EVariantError);
}

}  // namespace
}  // namespace tazmir
