/*
 * Covers equality between variants, conversion of variants to decimal numbers, and the creation of
 * variant arrays with the errors that array status codes turn into. Each test is self-contained
 * and works from literal values.
 */
#include "foundation/variants.h"

#include "support/raises.h"

namespace tazmir {
namespace {

TEST(VarEqual, ComparesFieldValuesFromEitherSide) {
  // Two texts compare by characters whatever their width, so "1" differs from "1.0", while a text
  // against a number compares by value, so "2" equals 2. Null equals only Null in this table, not
  // zero or empty text.
  const struct {
    Variant a, b;
    bool equal;
  } cases[] = {{Null, Null, true},
               {Null, 0, false},
               {Null, "", false},
               {"", u"", true},
               {"", 0, false},
               {"é", u"é", true},
               {"a", u"A", false},
               {"1", "1.0", false},
               {int64_t{2}, 2.0, true},
               {"2", 2, true},
               {TBytes{1, 2, 3}, TBytes{1, 2, 3}, true},
               {TBytes{1, 2, 3}, TBytes{1, 2}, false},
               {TBytes{'a'}, "a", false}};
  for (size_t index = 0; index < std::size(cases); ++index) {
    const auto& [a, b, equal] = cases[index];
    EXPECT_EQ(VarEqual(a, b), equal) << index;
    // Swapping the operands catches a type pair that is handled on one side only.
    EXPECT_EQ(VarEqual(b, a), equal) << index;
  }
}

TEST(VariantToBcd, TakesNumbersOnly) {
  EXPECT_EQ(BcdToStr(VariantToBcd(UINT64_MAX)), "18446744073709551615");
  EXPECT_EQ(BcdToStr(VariantToBcd(-1.25)), "-1.25");
  // 1e300 needs 301 digits, far more than the 64 a TBcd holds.
  EXPECT_THROW((void)VariantToBcd(1e300), EBcdOverflowException);
  for (const Variant& value : {Variant("1"), Variant(true), Variant(Null)}) {
    EXPECT_RAISES(VariantToBcd(value), EConvertError, "Cannot convert type");
  }
}

TEST(VariantArray, IsMadeOfZeros) {
  // Both bounds are inclusive: 0 to 2 makes three elements, 0 to -1 an empty array, and 0 to -2 is
  // an error.
  EXPECT_EQ(CreateVarArray(0, 2, TVarType::varByte), Variant(TBytes(3)));
  EXPECT_EQ(CreateVarArray(0, -1, TVarType::varByte), Variant(TBytes()));
  EXPECT_EQ(CreateVarArray(1, 2, TVarType::varVariant), Variant(TVariantArray(2)));
  EXPECT_EQ(CreateVarArray(0, 0, TVarType::varDouble), Variant(TVariantArray(1, 0.0)));
  EXPECT_RAISES(CreateVarArray(0, -2, TVarType::varByte), ESafeArrayBoundsError,
                "Variant array bounds error");
}

TEST(VariantArray, StatusCodesBecomeErrors) {
  CheckSafeArrayResult(0);
  EXPECT_RAISES(CheckSafeArrayResult(static_cast<int32_t>(0x8002000D)), ESafeArrayLockedError,
                "Variant array locked");
  // A code without an error class of its own falls back to the general one, with the code in
  // hexadecimal.
  EXPECT_RAISES(CheckSafeArrayResult(static_cast<int32_t>(0x80004005)), ESafeArrayError,
                "Unexpected variant or safe array error: $80004005");
}

}  // namespace
}  // namespace tazmir
