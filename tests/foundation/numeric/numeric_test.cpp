/*
 * Compares decimal, half-precision, hash and integer helpers with independent results. Python
 * generates seeded random cases for the decimals and halves, one line per case, and the tests
 * split each line into fields and recompute them. Fixed cases cover what those ranges leave out,
 * such as ties, infinities, NaN and refused forms.
 */
#include <bit>
#include <cmath>

#include "foundation/numeric/bcd_utils.h"
#include "foundation/numeric/half.h"
#include "foundation/numeric/hash.h"
#include "foundation/numeric/integers.h"
#include "runtime/number_text.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(BcdUtils, AgreeWithPythonDecimals) {
  // Each line holds the number, its significant digits, its used scale, the target precision and
  // scale, the cut value and whether the cut was exact. The cut truncates after scale places and
  // then drops leading digits through the remainder by 10^(precision - scale). With precision 3
  // and scale 1, 1234.56 becomes 34.5.
  const auto lines = test::Split(test::RunPython(R"(
import decimal, random
decimal.getcontext().prec = 200
random.seed(1)
for _ in range(500):
    digits = "".join(random.choices("0000123456789", k=random.randint(1, 20)))
    value = decimal.Decimal(random.choice("+-") + digits).scaleb(random.randint(-24, 4))
    precision, scale = random.randint(1, 64), random.randint(0, 30)
    unit = decimal.Decimal(1).scaleb(-scale)
    cut = value.quantize(unit, decimal.ROUND_DOWN) % unit.scaleb(precision)
    _, used, exponent = value.normalize().as_tuple()
    print(f"{value:f}", len(used) if value else 0, max(-exponent, 0), precision, scale, f"{cut:f}",
          cut == value)
)"));
  ASSERT_EQ(lines.size(), 500);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const auto fields = test::Split(line, ' ');
    TBcd value = StrToBcd(fields[0]);
    EXPECT_EQ(BcdSignificantDigits(value), StrToInt(fields[1]));
    EXPECT_EQ(BcdUsedScale(value), StrToInt(fields[2]));

    const int precision = StrToInt(fields[3]);
    const int scale = StrToInt(fields[4]);
    // Source and target are the same object, so normalizing must work in place. The result is true
    // when no nonzero digit was lost.
    EXPECT_EQ(NormalizeBcdValue(value, value, precision, scale), StrToBool(fields[6]));
    EXPECT_EQ(value.Precision, precision);
    EXPECT_EQ(value.Places(), scale);
    EXPECT_EQ(BcdCompare(value, StrToBcd(fields[5])), 0);
    EXPECT_EQ(IsBcdZero(value), StrToFloat(fields[5]) == 0);
  }
}

TEST(BcdUtils, AnImpossibleFormLeavesTheTargetAlone) {
  TBcd target = StrToBcd("7");
  // Precision 65 and scale 64 are refused for the form itself, since 1 and 0.1 would fit. The
  // target must still hold 7 afterwards.
  EXPECT_FALSE(NormalizeBcdValue(StrToBcd("1"), target, 65, 0));
  EXPECT_FALSE(NormalizeBcdValue(StrToBcd("0.1"), target, 64, 64));
  EXPECT_EQ(target, StrToBcd("7"));
}

TEST(BcdUtils, CurrencyHasAFixedForm) {
  // The magnitude of INT64_MIN does not fit in int64_t, so a plain negation on the way would
  // overflow. The text shows the fixed form: 28 digits before the point and 4 after.
  const TBcd value = CurrencyToBcdValue({INT64_MIN});
  EXPECT_EQ(BcdToStr(value), "-0000000000000922337203685477.5808");
  EXPECT_EQ(BcdToCurrency(value).scaled, INT64_MIN);
  EXPECT_THROW((void)BcdToCurrency(StrToBcd("1e15")), EBcdOverflowException);
}

TEST(Half, AgreesWithPythonStruct) {
  // The range starts just above 2^-25, half the smallest subnormal, so no case rounds to zero. It
  // ends below 65504, the largest finite half, so none overflows.
  const auto lines = test::Split(test::RunPython(R"(
import random, struct
random.seed(1)
for _ in range(5000):
    # The lowest bit rules out ties; the exponent covers subnormal and normal halves.
    bits = random.getrandbits(1) << 31 | random.randrange(102 << 23, 0x477FE000) | 1
    half = struct.pack("e", *struct.unpack("f", struct.pack("I", bits)))
    widened = struct.pack("f", *struct.unpack("e", half))
    print(bits, *struct.unpack("H", half), *struct.unpack("I", widened))
)"));
  ASSERT_EQ(lines.size(), 5000);
  for (const std::string& line : lines) {
    const auto fields = test::Split(line, ' ');
    const uint16_t half = SingleToHalf(std::bit_cast<float>(StrToInt<uint32_t>(fields[0])));
    ASSERT_EQ(half, StrToInt(fields[1])) << line;
    // Comparing bits instead of floats also catches a wrong sign on zero.
    ASSERT_EQ(std::bit_cast<uint32_t>(HalfToSingle(half)), StrToInt<uint32_t>(fields[2])) << line;
  }
}

TEST(Half, HandlesTiesAndTheEndsOfTheRange) {
  // Ties go away from zero: 1 + 2^-11 lies midway between 0x3C00 and 0x3C01 and gives 0x3C01,
  // where rounding to even would give 0x3C00. A tiny negative number loses its sign, 65520 is the
  // first value to become infinity, and a NaN comes out as 0x7E00.
  const std::pair<float, uint16_t> cases[] = {
      {1 + 0x1p-11F, 0x3C01}, {-1 - 0x1p-11F, 0xBC01}, {0x1p-25F, 0x0001},
      {-1e-10F, 0},           {65519, 0x7BFF},         {65520, 0x7C00},
      {-1e30F, 0xFC00},       {INFINITY, 0x7C00},      {std::bit_cast<float>(0x7F800001), 0x7E00}};
  for (const auto& [single, half] : cases) EXPECT_EQ(SingleToHalf(single), half) << single;

  EXPECT_EQ(HalfToSingle(0xFC00), -INFINITY);
  // These are -1 and -2, whose raw bits would compare the other way round. The two zeros count as
  // equal, and a NaN is not greater than anything.
  EXPECT_TRUE(HalfGreaterThan(0xBC00, 0xC000));
  EXPECT_FALSE(HalfGreaterThan(0x0000, 0x8000));
  EXPECT_FALSE(HalfGreaterThan(0x7E00, 0x3C00));
}

TEST(Hash, IsLookup3FromAnotherStart) {
  constexpr std::string_view kText = "Four score and seven years ago";
  // Lookup3 starts from a constant plus length plus seed. This function starts three lengths
  // higher, so for 30 characters a seed of -90 brings back the known results for seeds 0 and 1.
  constexpr auto kToPublishedStart = static_cast<uint32_t>(-3 * std::ssize(kText));
  EXPECT_EQ(HashOfString(kText, kToPublishedStart), 0x17770551);
  EXPECT_EQ(HashOfString(kText, kToPublishedStart + 1), 0xCD628161);
  // Empty text skips the mixing and returns the start value, 0xDEADBEEF + 1.
  EXPECT_EQ(HashOfString("", 1), 0xDEADBEF0);
}

TEST(Integers, PowersAndDivisors) {
  EXPECT_EQ(IntPower10(0), 1);
  EXPECT_EQ(IntPower10(19), 1e19);
  EXPECT_EQ(IntPower10(40), 1e40);
  EXPECT_EQ(IntPower10(UINT32_MAX), INFINITY);
  // The factor 11 is left out, although 770 would also divide 2310 and stay under the limit. In
  // the next case 21 is the largest divisor of 210 below 30.
  EXPECT_EQ(LargestSmoothDivisor(2 * 3 * 5 * 7 * 11, 1000), 210);
  EXPECT_EQ(LargestSmoothDivisor(2 * 3 * 5 * 7, 30), 21);
}

}  // namespace
}  // namespace tazmir
