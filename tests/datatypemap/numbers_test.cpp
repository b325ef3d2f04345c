/*
 * Pins the conversions among integers, floats, booleans, the two BCD types and text at the edges
 * of their ranges. The tables fix which status is reported and which value is still written: a
 * clamped limit, a truncated number or zero. For the BCD types the options in braces are precision
 * and scale, for text they are the room and the offsets. The last test calls the helpers for
 * numeric text directly.
 */
#include <gtest/gtest.h>

#include "datatypemap/cases.h"
#include "datatypemap/routines/numeric_text.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

// Precision 8, two places, no digit.
constexpr std::string_view kZero = "#0802";

TEST(Numbers, ToIntegers) {
  Check({
      {{dtDouble, "-12.7"}, {dtInt16, "-12"}, csFractionTruncated},
      {{dtDouble, "1E6"}, {dtInt16, "32767"}, csValueOutOfRange},
      {{dtDouble, "300.5"}, {dtUInt8, "255"}, csFractionTruncated},
      {{dtDouble, "1E30"}, {dtInt8, "0"}, csValueOutOfRange},
      {{dtDouble, "Nan"}, {dtInt32, "0"}, csValueOutOfRange},
      {{dtDouble, "9223372036854775808"}, {dtInt64, "0"}, csValueOutOfRange},
      {{dtDouble, "-9223372036854775808"}, {dtInt64, "-9223372036854775808"}},
      {{dtExtended, "9223372036854775807.5"}, {dtInt64, "0"}, csValueOutOfRange},
      {{dtDouble, "1.8E19"}, {dtUInt64, "18000000000000000000"}},
      {{dtDouble, "-0.5"}, {dtUInt64, "0"}, csValueOutOfRange},
      {{dtSingle, "-0.5"}, {dtUInt8, "0"}, csFractionTruncated},
      {{dtBCD, "-12.3456"}, {dtInt16, "-12"}, csFractionTruncated},
      {{dtBCD, "-1"}, {dtUInt64, "0"}, csValueOutOfRange},
      {{dtFmtBCD, "128.00"}, {dtInt8, "127"}, csValueOutOfRange},
      {{dtFmtBCD, "-0.5"}, {dtInt64, "0"}, csFractionTruncated},
      {{dtFmtBCD, "18446744073709551615"}, {dtUInt64, "18446744073709551615"}},
  });
  // From dtFmtBCD the whole part is what is rejected, and beyond 64 bits this raises even with
  // ignore set. Likewise -0.5 raises for dtUInt64, though it becomes 0 for dtInt64.
  EXPECT_RAISES(Convert({dtFmtBCD, "9223372036854775808.5"}, dtInt8, {.ignore = true}),
                EConvertError, "\"9223372036854775808\" is an invalid integer");
  EXPECT_THROW(Convert({dtFmtBCD, "-0.5"}, dtUInt64), EConvertError);
}

// The limit for dtSingle is 3.4E38, a little below what the type can hold, so -3.401E38 is
// clamped. An overflow from dtExtended to dtDouble gives Inf with success. The last source is 2^63
// + 1025; doubles there lie 2048 apart, so it is past the middle and rounds up.
TEST(Numbers, ToFloats) {
  Check({
      {{dtDouble, "-3.401E38"}, {dtSingle, "-3.4E38"}, csValueOutOfRange},
      {{dtDouble, "Nan"}, {dtSingle, "Nan"}},
      {{dtExtended, "1E400"}, {dtDouble, "Inf"}},
      {{dtDouble, "0.1"}, {dtCurrency, "0.1"}},
      {{dtUInt64, "18446744073709551615"}, {dtExtended, "18446744073709551615"}},
      // Rounding by way of the signed number would end one step lower.
      {{dtUInt64, "9223372036854776833"}, {dtDouble, "9223372036854777856"}},
  });
}

// True is written as -1 into a boolean but read out as 1, whatever nonzero value was stored. All
// 64 bits count: -4294967296 has 32 low zero bits and is still true. For the BCD types the whole
// part decides, so 0.5 is false and 1.5 is true, both with the fraction reported.
TEST(Numbers, Booleans) {
  Check({
      {{dtBoolean, "2"}, {dtInt32, "1"}},
      {{dtBoolean, "-1"}, {dtBCD, "1"}},
      {{dtBoolean, "256"}, {dtBytes, "0100"}, csSuccess, {.room = 8}},
      {{dtBoolean, "0"}, {dtAnsiString, "Fals"}, csValueOverflow, {.room = 4}},
      {{dtInt64, "-4294967296"}, {dtBoolean, "-1"}},
      {{dtDouble, "-0"}, {dtBoolean, "0"}},
      {{dtDouble, "Nan"}, {dtBoolean, "-1"}},
      {{dtBCD, "0.5"}, {dtBoolean, "0"}, csFractionTruncated},
      {{dtFmtBCD, "1.5"}, {dtBoolean, "-1"}, csFractionTruncated},
      {{dtAnsiString, " tRUE "}, {dtBoolean, "-1"}},
      {{dtWideMemo, "0.0"}, {dtBoolean, "0"}},
      {{dtAnsiString, "yes"}, {dtBoolean, "0"}, csInvalidBooleanValue},
  });
}

// dtBCD holds four places and at most 922337203685477.5807, the largest signed 64-bit number
// divided by 10000. Noise from a double is rounded away, so 0.99999999999 becomes 1, but a real
// fifth place is cut and reported. Integers pass over the precision, as the room of 2 shows.
TEST(Numbers, ToBCD) {
  Check({
      {{dtInt64, "922337203685477"}, {dtBCD, "922337203685477"}, csSuccess, {.room = 2}},
      {{dtInt64, "-922337203685478"}, {dtBCD, "-922337203685477"}, csValueOutOfRange},
      {{dtDouble, "99999999.99"}, {dtBCD, "99999999.99"}},
      {{dtDouble, "0.99999999999"}, {dtBCD, "1"}},
      {{dtDouble, "-1.23456"}, {dtBCD, "-1.2345"}, csFractionTruncated},
      {{dtDouble, "Nan"}, {dtBCD, "0"}, csValueOutOfRange},
      {{dtDouble, "2.5"}, {dtBCD, "2"}, csInvalidValueScale, {.room = 10}},
      {{dtDouble, "0.123405"}, {dtBCD, "0.1234"}, csFractionTruncated},
      {{dtCurrency, "0.123405"}, {dtBCD, "0.1234"}},
      {{dtCurrency, "0.1234091"}, {dtBCD, "0.1234"}, csFractionTruncated},
      {{dtBCD, "-1.2345"}, {dtBCD, "-1.23"}, csInvalidValueScale, {.scale = 2}},
      {{dtFmtBCD, "1.230000"}, {dtBCD, "1.23"}},
      {{dtFmtBCD, "0.00019"}, {dtBCD, "0.0001"}, csFractionTruncated},
      {{dtFmtBCD, "-0.00009"}, {dtBCD, "0"}, csFractionTruncated},
      {{dtFmtBCD, "1000000000000000.00001"},
       {dtBCD, "922337203685477.5807"},
       csValueOutOfRange,
       {},
       csFractionTruncated},
  });
  // The put of the reverse pair is stricter than the converter used in the table, where the same
  // 0.123405 is a success.
  const TConvertProcedure put = Manager().GetOnDemandConverter(dtBCD, dtCurrency)->PutDataConverter;
  EXPECT_EQ(Convert(put, Make(dtCurrency, "0.123405"), dtBCD, {}).status, csFractionTruncated);
}

// A value too large becomes the largest that fits: precision 4 with scale 1 leaves three whole
// digits, hence -999.9. Trailing zeros of an integer need no precision, so 12300 passes with 3. A
// negative scale clamps like 0, and a scale above the precision leaves only places, as in 0.999. A
// fraction cut to nothing loses its sign too.
TEST(Numbers, ToFmtBCD) {
  Check({
      {{dtInt32, "123"}, {dtFmtBCD, "123"}, csSuccess, {5, 2}},
      {{dtInt32, "12300"}, {dtFmtBCD, "12300"}, csSuccess, {3, 0}},
      {{dtInt32, "-12345"}, {dtFmtBCD, "-999.9"}, csValueOutOfRange, {4, 1}},
      {{dtInt32, "12345"}, {dtFmtBCD, "0.999"}, csValueOutOfRange, {2, 3}},
      {{dtInt32, "12345"}, {dtFmtBCD, "99"}, csValueOutOfRange, {2, -1}},
      {{dtInt8, "5"}, {dtFmtBCD, kZero}, csValueOutOfRange, {0, 2}},
      {{dtSingle, "0.1"}, {dtFmtBCD, "0.1000000015"}},
      {{dtSingle, "0.1"}, {dtFmtBCD, "0.1000"}, csInvalidValueScale, {10, 4}},
      {{dtDouble, "1E300"}, {dtFmtBCD, kZero}, csValueOutOfRange},
      {{dtFmtBCD, "-0.0056"}, {dtFmtBCD, "0"}, csInvalidValueScale, {10, 1}},
      {{dtFmtBCD, "1234.56"}, {dtFmtBCD, "99.9"}, csValueOutOfRange, {3, 1}, csInvalidValueScale},
      // One digit and four places.
      {{dtBCD, "0.0005"}, {dtFmtBCD, "#010450"}},
      {{dtFmtBCD, "#010450"}, {dtAnsiString, "0.0005"}, csSuccess, {.room = 10}},
      {{dtBCD, "0.0005"}, {dtFmtBCD, "0"}, csInvalidValueScale, {10, 2}},
  });
}

// What is cut decides the status. With room for three characters 1234.5 loses a whole digit and
// overflows, while 123.45 loses only its fraction. Memos honour the source offset and strings
// ignore it. Kept bytes use up room: after "xy" only three of five are left for 12.5. A dtFmtBCD
// keeps the zeros it stores, hence 0012.50.
TEST(Numbers, ToText) {
  Check({
      {{dtInt8, "-128"}, {dtAnsiString, "-12"}, csValueOverflow, {.room = 3}},
      {{dtInt32, "12345"}, {dtMemo, "123"}, csStringTruncated, {.room = 3}},
      {{dtInt32, "12345"}, {dtWideMemo, "345"}, csSuccess, {.source_offset = 2}},
      {{dtInt32, "12345"}, {dtWideStringRef, "12345"}, csSuccess, {.room = 5, .source_offset = 2}},
      {{dtSingle, "0.1"}, {dtMemo, "0.1000000015"}},
      {{dtDouble, "0.00001"}, {dtMemo, "0.00001"}},
      {{dtDouble, "1E-6"}, {dtMemo, "1E-6"}},
      {{dtDouble, "-0"}, {dtMemo, "0"}},
      {{dtDouble, "Inf"}, {dtAnsiString, "+In"}, csValueOverflow, {.room = 3}},
      {{dtDouble, "1234.5"}, {dtAnsiString, "123"}, csValueOverflow, {.room = 3}},
      {{dtDouble, "123.45"}, {dtAnsiString, "123"}, csFractionTruncated, {.room = 3}},
      {{dtDouble, "0.1"}, {dtMemo, "0."}, csFractionTruncated, {.room = 2}},
      {{dtDouble, "0.1"}, {dtMemo, ".1"}, csFractionTruncated, {.room = 2, .source_offset = 1}},
      {{dtDouble, "12.5"}, {dtAnsiString, "xy12."}, csStringTruncated, {.room = 5, .kept = "xy"}},
      {{dtFmtBCD, "#0602001250"}, {dtMemo, "0012.50"}},
  });
}

// Hexadecimal text is read as 64 bits before the range check, so sixteen F digits are -1 and fit
// dtInt8. Blanks around a number are dropped, and blank text is 0. As with integers, -129 is
// clamped to -128 but 1e30 gives 0. The offset again applies to memos only, and leading zeros may
// be of any number.
TEST(Numbers, FromText) {
  Check({
      {{dtAnsiString, "\t 0x7f "}, {dtInt8, "127"}},
      {{dtAnsiStringRef, "$FFFFFFFFFFFFFFFF"}, {dtInt8, "-1"}},
      {{dtWideString, "1e3"}, {dtInt16, "1000"}},
      {{dtAnsiString, "1.5e19"}, {dtUInt64, "15000000000000000000"}},
      {{dtAnsiString, "-1"}, {dtUInt64, "0"}, csValueOutOfRange},
      {{dtAnsiString, "-129"}, {dtInt8, "-128"}, csValueOutOfRange},
      {{dtAnsiString, "1e30"}, {dtInt8, "0"}, csValueOutOfRange},
      {{dtAnsiString, "300.5"}, {dtUInt8, "255"}, csValueOutOfRange, {}, csFractionTruncated},
      {{dtAnsiString, "123"}, {dtInt32, "123"}, csSuccess, {.source_offset = 1}},
      {{dtWideMemo, "123"}, {dtInt32, "23"}, csSuccess, {.source_offset = 1}},
      {{dtAnsiString, "3.4E38"}, {dtSingle, "3.4E38"}},
      {{dtAnsiString, "3.40000001E38"}, {dtSingle, "3.4E38"}, csValueOutOfRange},
      {{dtAnsiString, "1e400"}, {dtDouble, "Inf"}},
      {{dtAnsiString, "1e400"}, {dtExtended, "1e400"}},
      {{dtAnsiString, " "}, {dtBCD, "0"}},
      {{dtAnsiString, "1.50000"}, {dtFmtBCD, "1.5"}},
      {{dtMemo, std::string(300, '0') + "7"}, {dtFmtBCD, "7"}},
  });
  // Each of these has no digits where some are needed, or a character that belongs to no number,
  // full-width digits included. All leave zero behind, but integers report a status of their own.
  for (const char* bad : {".", "-.", "e5", "1e", "0,5", "1 000", "12abc", "１２"}) {
    Check({
        {{dtWideString, bad}, {dtInt32, "0"}, csInvalidIntegerValue},
        {{dtAnsiString, bad}, {dtDouble, "0"}, csInvalidNumericValue},
        {{dtMemo, bad}, {dtBCD, "0"}, csInvalidNumericValue},
        {{dtAnsiString, bad}, {dtFmtBCD, kZero}, csInvalidNumericValue},
    });
  }
}

TEST(NumericText, FitsAColumn) {
  using namespace TDataConverters;
  // Scale digits are set aside first: 4 and 2 leave two whole digits, so 123.4 overflows although
  // it has only four digits in all.
  EXPECT_EQ(CheckNumericPrecisionScale("-0.12", 3, 2), csSuccess);
  EXPECT_EQ(CheckNumericPrecisionScale("12.34", 4, 2), csSuccess);
  EXPECT_EQ(CheckNumericPrecisionScale("12.345", 4, 2), csFractionTruncated);
  EXPECT_EQ(CheckNumericPrecisionScale("123.4", 4, 2), csValueOverflow);
  EXPECT_EQ(CheckNumericPrecisionScale("12345", 4, 0), csValueOverflow);

  std::string text = "12";
  // "12.00" has five characters, one more than the 4 allowed. The text is padded all the same, as
  // the last line shows, and the second call, which asks for one place, removes nothing.
  EXPECT_EQ(PadNumericScale(text, 2, 4), csFractionTruncated);
  EXPECT_EQ(PadNumericScale(text, 1, 5), csSuccess);
  FixDecimalSeparator(text, ',');
  EXPECT_EQ(text, "12,00");
}

}  // namespace
}  // namespace tazmir::test
