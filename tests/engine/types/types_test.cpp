/*
 * Checks how column types, lengths and scales are turned into field types, and how ticks are
 * turned into dates and back. Most tests walk a table whose rows sit on both sides of a limit, so
 * a moved limit shows up as one failing row. The tick tests use exact values, and the rounding
 * test takes its expected results from Python's decimal arithmetic instead of repeating the C++
 * calculation.
 */
#include <gtest/gtest.h>

#include "engine/host/errors.h"
#include "engine/types/column_typing.h"
#include "engine/types/map_rules.h"
#include "engine/types/ticks.h"
#include "runtime/format.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

// Ticks are 100 ns long and start at 0001-01-01. The epoch is day zero of a date-time, 1899-12-30,
// which is 693,593 days of 864,000,000,000 ticks.
constexpr int64_t kEpochTicks = 599'264'352'000'000'000;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Number 24 is unused, yet the type codes run on without a gap: 23 gives 3001 + 23 = 3024 and 25
// gives 3000 + 25 = 3025.
TEST(TypeCodes, FollowTheDbTypeNumbers) {
  for (int number = 0; number <= 27; ++number) {
    if (number == 24) continue;
    EXPECT_EQ(DbTypeToTypeCode(GetColumnDbType(number)),
              number < 24 ? 3001 + number : 3000 + number);
  }
  EXPECT_EQ(GetColumnDbType(256), TDbType::AnsiString);
  for (int number : {-1, 24, 28, 255}) {
    EXPECT_RAISES(DbTypeToTypeCode(GetColumnDbType(number)), EAdoNetError,
                  "Column type is unknown");
  }
  // 3000 and 3028 lie just outside the codes of the loop above. 3014 and 3022 lie within them, for
  // numbers 13 and 21, but have no data type.
  for (uint16_t code : {3000, 3014, 3022, 3028}) {
    EXPECT_RAISES(GetDataType(code), Exception, "Unsupported data type");
  }
}

// A rule may limit only what its type has: a decimal takes a length and a scale, a string refuses
// a scale and an Int32 refuses a length.
TEST(TypeCodes, MapRulesAreCheckedAgainstTheirNames) {
  TAdoNetMapRules rules;
  EXPECT_EQ(DBTypeInfos().FindTypeInfo(adoDateTime2)->TypeName, "DateTime2");
  EXPECT_EQ(DBTypeInfos().FindTypeInfo(adoSingle), nullptr);
  EXPECT_TRUE(rules.AddRule({.DBType = adoDecimal, .DBLengthMax = 4, .DBScaleMax = 0}, dtInt16));
  EXPECT_THROW(rules.AddRule({.DBType = adoString, .DBScaleMax = 2}, dtMemo),
               EInvalidDBTypeMapping);
  EXPECT_THROW(rules.AddRule({.DBType = adoInt32, .DBLengthMax = 2}, dtMemo),
               EInvalidDBTypeMapping);
}

// In the expected column dtUnknown means that no converter was found. The stored type follows the
// size of the column more than the type asked for: 9 digits always fit an Int32, whose maximum is
// 2,147,483,647, while 10 digits may not, so even a request for dtInt8 stores an Int64. BCD holds
// up to 14 digits with 4 decimals; one more of either moves to dtFmtBCD.
TEST(FetchConverters, ChooseTheStoredTypeByLengthAndScale) {
  const struct {
    TColumnType column;
    TDataType asked;
    TDataType stored;
  } cases[] = {
      {{adoAnsiString, 4000}, dtAnsiFixedChar, dtAnsiString},
      {{adoAnsiString, 4001}, dtAnsiFixedChar, dtUnknown},
      {{adoString, 4001}, dtMemo, dtMemo},
      {{adoString, 4000}, dtMemo, dtUnknown},
      {{adoStringFixedLength, 5}, dtWideString, dtWideFixedChar},
      {{adoGuid}, dtWideString, dtWideString},
      {{adoDouble, 4, 0}, dtBoolean, dtInt16},
      {{adoDecimal, 9, 0}, dtInt64, dtInt32},
      {{adoDecimal, 10, 0}, dtInt8, dtInt64},
      {{adoDecimal, 9, 2}, dtInt64, dtUnknown},
      {{adoDecimal, 9, 2}, dtSingle, dtDouble},
      {{adoDecimal, 14, 4}, dtBCD, dtBCD},
      {{adoDecimal, 15, 4}, dtBCD, dtFmtBCD},
      {{adoDecimal, 14, 5}, dtBCD, dtFmtBCD},
      {{adoDateTimeOffset}, dtSQLTimeStamp, dtSQLTimeStamp},
  };
  for (const auto& [column, asked, stored] : cases) {
    const TFetchConverter* converter = TAdoNetMapRules().GetConverterManager().GetFetchConverter(
        column.DBType, column.DBLength, column.DBScale, asked);
    EXPECT_EQ(converter ? converter->DataType : dtUnknown, stored)
        << column.DBType << " " << column.DBLength;
  }
}

// Strings change to a reference type at 32 characters unless InlineStrings is set, and to a memo
// when they are too long. LongStrings moves that second limit: an AnsiString of 256 is a memo
// without it, one of 4000 is still a string with it. Precision and scale are cut to what the field
// can hold, so (21, 6) becomes (18, 4) as BCD and (38, 35) becomes (32, 32) as FmtBCD.
TEST(ColumnTyping, FollowsTheSizesAndTheOptions) {
  constexpr TTypingOptions kLong{.LongStrings = true};
  constexpr TTypingOptions kBcd{.DecimalsAsBCD = true};
  constexpr TTypingOptions kExact{.DecimalsAsBCD = true, .DecimalsAsFmtBCD = true};
  const struct {
    TColumnType column;
    TTypingOptions options;
    TFieldTypeInfo expected;
  } cases[] = {
      {{adoString, 31}, {}, {dtWideString, dtWideString, 31}},
      {{adoString, 32}, {}, {dtWideStringRef, dtWideString, 32}},
      {{adoString, 32}, {.InlineStrings = true}, {dtWideString, dtWideString, 32}},
      {{adoString, kUnboundedLength}, kLong, {dtWideMemo, dtWideString}},
      {{adoAnsiString, 256}, {}, {dtMemo, dtAnsiString}},
      {{adoAnsiString, 4000}, kLong, {dtAnsiStringRef, dtAnsiString, 4000}},
      {{adoAnsiString, 4001}, kLong, {dtMemo, dtAnsiString}},
      {{adoAnsiStringFixedLength, 5}, {}, {dtAnsiString, dtAnsiFixedChar, 5, 0, true}},
      {{adoStringFixedLength, 40}, {}, {dtWideStringRef, dtWideFixedChar, 40, 0, true}},
      {{adoXml}, {}, {dtMemo, dtXml}},
      {{adoGuid}, {}, {dtGuid, dtGuid, 38}},
      {{adoBinary, 16}, {}, {dtVarBytes, dtVarBytes, 16}},
      {{adoBinary, 4000}, {}, {dtVarBytesRef, dtVarBytes, 4000}},
      {{adoBinary, 4001}, {}, {dtBlob, dtVarBytes}},
      {{adoDecimal, 18, 2}, {}, {dtDouble, dtFmtBCD, 18, 2}},
      {{adoDecimal, 10, 2}, kBcd, {dtBCD, dtFmtBCD, 10, 2}},
      {{adoDecimal, 21, 6}, kBcd, {dtBCD, dtFmtBCD, 18, 4}},
      {{adoDecimal, 38, 35}, kExact, {dtFmtBCD, dtFmtBCD, 32, 32}},
  };
  for (const auto& [column, options, expected] : cases) {
    EXPECT_EQ(GetFieldTypeInfo(column, options), expected)
        << column.DBType << " " << column.DBLength;
  }
}

// Before the epoch the fraction still counts forward from the start of its day. So -1.25 is a
// quarter into day -1, which is three quarters of a day before the epoch and not one and a
// quarter.
TEST(Ticks, DateTimesCrossBothWays) {
  const std::pair<int64_t, double> cases[] = {
      {kEpochTicks, 0},
      {kEpochTicks + kTicksPerDay * 3 / 2, 1.5},
      {kEpochTicks - kTicksPerDay, -1},
      {kEpochTicks - kTicksPerDay * 3 / 4, -1.25},
      {0, -693'593},
  };
  for (const auto& [ticks, days] : cases) {
    EXPECT_EQ(TicksToDateTime(ticks).days, days);
    EXPECT_EQ(DateTimeToTicks({days}), ticks);
  }
}

// For m = 1 the 42187.5 ms go up to 42188, and for m = 3 the 126562.5 ms go down to 126562. Python
// reads the same binary fraction exactly, asserts that it really is a half, and multiplies
// microseconds by 10 to get ticks.
TEST(Ticks, AHalfMillisecondGoesToTheEvenOne) {
  // m/2048 of a day is m times 42187.5 ms: a half after an odd count for m = 1, an even one for 3.
  const std::pair<int, int> cases[] = {{0, 1},  {0, 3},  {1, 1},     {1, 3},     {-1, 1},
                                       {-1, 3}, {-2, 5}, {45000, 3}, {-45000, 1}};
  std::string input;
  for (const auto& [whole, m] : cases) input += Format("%d %d\n", whole, m);
  const auto expected = test::Split(test::RunPython(R"(
import datetime, decimal, sys
for line in sys.stdin:
    whole, m = map(int, line.split())
    days = whole + m / 2048 if whole >= 0 else whole - m / 2048
    milliseconds = abs(decimal.Decimal(days) - whole) * 86400000
    assert milliseconds % 1 == decimal.Decimal("0.5")
    milliseconds = milliseconds.to_integral_value(decimal.ROUND_HALF_EVEN)
    at = datetime.datetime(1899, 12, 30) + datetime.timedelta(whole, milliseconds=int(milliseconds))
    print((at - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10)
)",
                                                    input));
  ASSERT_EQ(expected.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto [whole, m] = cases[i];
    // The fraction is subtracted for a negative day, because its sign follows the whole part while
    // its size is the time of day.
    const double days = whole >= 0 ? whole + m / 2048.0 : whole - m / 2048.0;
    EXPECT_EQ(std::to_string(DateTimeToTicks({days})), expected[i]) << days;
  }
}

// A date-time keeps milliseconds of 10,000 ticks. The last tick of an ordinary day goes up to
// midnight, but the last one of year 9999 has no next day, so it goes down to .999 and loses 9999
// ticks. The SQL timestamp keeps microseconds and drops the rest.
TEST(Ticks, TheLastTickOfADayStaysInTheCalendar) {
  EXPECT_EQ(DateTimeToTicks(TicksToDateTime(kMaxTicks)), kMaxTicks - 9999);
  EXPECT_EQ(DateTimeToTicks(TicksToDateTime(kTicksPerDay - 1)), kTicksPerDay);
  EXPECT_EQ(TicksToSQLTimeStamp(kMaxTicks), (TSQLTimeStamp{9999, 12, 31, 23, 59, 59, 999'999}));

  EXPECT_THROW((void)TicksToDateTime(INT64_MIN), EConvertError);
  EXPECT_THROW((void)TicksToSQLTimeStamp(kMaxTicks + 1), EConvertError);
  EXPECT_THROW((void)DateTimeToTicks({1e9}), EConvertError);
  // The last field counts microseconds within the second, so 999,999 is its highest value.
  EXPECT_THROW((void)SQLTimeStampToTicks({2024, 1, 2, 3, 4, 5, 1'000'000}), EConvertError);
}

}  // namespace
}  // namespace tazmir
