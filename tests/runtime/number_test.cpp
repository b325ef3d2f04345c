/*
 * Checks the text forms of integers, floats, currency, decimals and GUIDs in both directions. Most
 * tests are tables of accepted and refused texts. The decimal type is also compared with Python's
 * decimal module on a reproducible random sequence, where each value is ordered against the one
 * before it.
 */
#include <cmath>

#include "runtime/bcd.h"
#include "runtime/format.h"
#include "runtime/guid.h"
#include "runtime/number_text.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(NumberText, ReadsIntegers) {
  // The prefixes $, 0x and x mean hexadecimal, % binary and & octal, so &17 is 15. A hexadecimal
  // text may fill all 64 bits and then reads as negative, whereas the decimal 9223372036854775808
  // is refused below. Leading blanks are skipped, trailing ones are not.
  const std::pair<const char*, int64_t> kGood[] = {{" \t+42", 42},
                                                   {"-$1f", -31},
                                                   {"0X10", 16},
                                                   {"x0F", 15},
                                                   {"%101", 5},
                                                   {"&17", 15},
                                                   {"$FFFFFFFFFFFFFFFF", -1},
                                                   {"-9223372036854775808", INT64_MIN}};
  for (const auto& [text, value] : kGood) EXPECT_EQ(TryStrToInt<int64_t>(text), value) << text;
  for (const char* text : {"", "$", "0x", "4 ", "--1", "1.0", "9223372036854775808"}) {
    EXPECT_FALSE(TryStrToInt<int64_t>(text)) << text;
  }
  EXPECT_FALSE(TryStrToInt<uint64_t>("-1"));
  // One more than the largest 32-bit signed integer.
  EXPECT_RAISES(StrToInt("2147483648"), EConvertError, "\"2147483648\" is an invalid integer");
}

TEST(NumberText, ReadsFloatsAndBooleans) {
  // Out-of-range values are not errors: too large gives infinity and too small gives zero. An
  // exponent with a sign but no digits counts as zero, while a bare e is refused below.
  const std::pair<const char*, double> kGood[] = {{"+.5", 0.5},
                                                  {"5.", 5},
                                                  {"1e+", 1},
                                                  {"-iNF", -HUGE_VAL},
                                                  {"1e400", HUGE_VAL},
                                                  {"0.001e-400", 0},
                                                  {"1e99999999999", HUGE_VAL}};
  for (const auto& [text, value] : kGood) EXPECT_EQ(TryStrToFloat(text), value) << text;
  for (const char* text :
       {"", ".", "e5", "1e", "1e2e+", "1 000", "0,5", "0x10", "--1", "infinity"}) {
    EXPECT_FALSE(TryStrToFloat(text)) << text;
  }
  // Numbers are accepted as booleans too, with anything but zero meaning true.
  EXPECT_TRUE(StrToBool("tRUE") && StrToBool("-0.5") && !StrToBool("0.0"));
  EXPECT_RAISES(StrToBool("yes"), EConvertError, "\"yes\" is not a valid boolean.");
}

TEST(NumberText, WritesFloats) {
  // Output keeps fifteen significant digits. 999999999999999 just fits in plain form, while
  // 999999999999999.9 rounds up to a sixteenth digit and switches to an exponent. On the small
  // side the switch falls between 1e-5 and 1e-6. Negative zero loses its sign.
  const std::pair<double, const char*> kCases[] = {{-0.0, "0"},
                                                   {100, "100"},
                                                   {-1.5, "-1.5"},
                                                   {1.0 / 3, "0.333333333333333"},
                                                   {1e-5, "0.00001"},
                                                   {1e-6, "1E-6"},
                                                   {999999999999999, "999999999999999"},
                                                   {999999999999999.9, "1E15"},
                                                   {-2.5e20, "-2.5E20"},
                                                   {HUGE_VAL, "+Inf"},
                                                   {std::nan(""), "Nan"}};
  for (const auto& [value, text] : kCases) EXPECT_EQ(FloatToStr(value), text);
  EXPECT_EQ(FloatToStr(0.1f, kSingleDigits), "0.1000000015");
  // Currency counts ten-thousandths, so -5000 is -0.5. INT64_MIN below has no positive
  // counterpart, so the writer cannot simply negate it.
  EXPECT_EQ(CurrencyToStr({-5000}), "-0.5");
  EXPECT_EQ(CurrencyToStr({INT64_MIN}), "-922337203685477.5808");
}

// The digits come from 0, 5 and 9 to make ties, carries and runs of zeros common, and the fixed
// seed repeats the same inputs on every run. At most 56 digits are needed on either side of the
// point, so the values fit a TBcd exactly.
TEST(Bcd, AgreesWithPythonsDecimal) {
  // Each line: a text, its plain form, its order against the line before, the nearest integer.
  const auto lines = test::Split(test::RunPython(R"(
import decimal, random
decimal.getcontext().prec = 200
random.seed(1)
previous = 0
for _ in range(2000):
    digits = lambda most: "".join(random.choices("0059", k=random.randint(0, most)))
    size = random.choice([3, 28])
    text = f"{random.choice('+-')}0{digits(size)}.{digits(size)}e{random.randint(-size, size)}"
    value = decimal.Decimal(text)
    whole = round(value) if abs(round(value) + decimal.Decimal("0.5")) < 2**63 else "none"
    print(text, format(value.normalize() + 0, "f"), int(value.compare(previous)), whole)
    previous = value
)"));
  // Starts at zero, like the script's own previous value, so that the first comparison agrees.
  TBcd previous;
  for (const std::string& line : lines) {
    const TBcd value = StrToBcd(test::Split(line, ' ')[0]);
    // Ties go to the even integer, as in Python's round. The script's limit admits -2^63 but not
    // 2^63, which is the range of int64_t.
    const auto whole = TryBcdToInteger<int64_t>(value);
    // Everything after the first blank of the line is the expected result, compared as one text.
    ASSERT_EQ(Format("%s %d %s", BcdToStr(value), BcdCompare(value, previous),
                     whole ? std::to_string(*whole) : "none"),
              line.substr(line.find(' ') + 1));
    previous = value;
  }
}

TEST(Bcd, HoldsSixtyFourDigits) {
  const std::string nines(64, '9');
  // Digits that do not fit are rounded. Here .4 is dropped, and .5 two lines below would carry
  // into a 65th digit and overflows. A fraction of 64 nines carries all the way up to 1.
  EXPECT_EQ(BcdToStr(StrToBcd(nines + ".4")), nines);
  EXPECT_EQ(BcdToStr(StrToBcd("." + nines)), "1");
  EXPECT_THROW((void)StrToBcd(nines + ".5"), EBcdOverflowException);
  for (const char* text : {"1e64", "1e-66", "0,5", ".", "1e", "1.2.3", " 1"}) {
    EXPECT_FALSE(TryStrToBcd(text)) << text;
  }
}

TEST(Bcd, MissingLeadingDigitsAreZeros) {
  // One stored digit with four decimal places: the 5 sits in the high half of the byte, and the
  // three digits missing before it count as zeros, giving 0.0005.
  const TBcd value{.Precision = 1, .SignSpecialPlaces = 4, .Fraction = {0x50}};
  EXPECT_EQ(BcdToStr(value), "0.0005");
  EXPECT_EQ(BcdCompare(value, *TryFloatToBcd(0.0005)), 0);
  EXPECT_EQ(TryBcdToCurrency(value), TCurrency{5});
  EXPECT_EQ(BcdToFloat(value), 0.0005);
}

TEST(Guid, TextRoundTrips) {
  // Either letter case is read, and upper case is written.
  const auto guid = TryStringToGUID("{01234567-89ab-CDEF-0123-456789abcdef}");
  ASSERT_TRUE(guid);
  EXPECT_EQ(guid->D1, 0x01234567u);
  EXPECT_EQ(GUIDToString(*guid), "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  EXPECT_FALSE(TryStringToGUID("{01234567-89ab-CDEF-0123-456789abcdeg}"));
}

}  // namespace
}  // namespace tazmir
