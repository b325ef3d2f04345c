/*
 * Checks what a variant converts to, how two variants compare, and which type arithmetic on them
 * produces. The cases concentrate on mixed types and on values at the edge of a type, where going
 * through a double would lose digits. Ownership of shared objects is followed by reference count.
 */
#include "runtime/variant.h"

#include "runtime/variant_ops.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(Variant, ConvertsToIntegers) {
  // Halves go to the even neighbour: 2.5 gives 2, -3.5 gives -4, and the currency 15000, which is
  // 1.5, gives 2. True is -1, and text follows the integer syntax with its $ prefix.
  const std::pair<Variant, int> kCases[] = {{{}, 0},
                                            {true, -1},
                                            {2.5, 2},
                                            {-3.5f, -4},
                                            {TCurrency{15000}, 2},
                                            {u"$10", 16},
                                            {StrToBcd("0.51"), 1},
                                            {uint64_t{7}, 7}};
  for (const auto& [value, expected] : kCases) EXPECT_EQ(value.TryTo<int32_t>(), expected);
  for (const Variant& value : {Variant(Null), Variant("1.5"), Variant(int64_t{1} << 32),
                               Variant(1e300), Variant(TBytes{1})}) {
    EXPECT_RAISES(value.To<int32_t>(), EVariantError, "Invalid variant type cast");
  }
}

TEST(Variant, ConvertsToText) {
  const std::pair<Variant, const char*> kCases[] = {{Null, ""},
                                                    {true, "True"},
                                                    {0.1f, "0.1000000015"},
                                                    {UINT64_MAX, "18446744073709551615"},
                                                    {TDateTime{2.5}, "1900-01-01 12:00:00"},
                                                    {u"é", "é"}};
  for (const auto& [value, expected] : kCases) EXPECT_EQ(value.To<std::string>(), expected);
  EXPECT_EQ(Variant("1900-01-01 12:00").To<TDateTime>(), TDateTime{2.5});
  // The value has 19 digits, more than a double can hold exactly, so it must reach the decimal as
  // an integer.
  EXPECT_EQ(BcdToStr(Variant(INT64_MAX).To<TBcd>()), "9223372036854775807");
}

TEST(Variant, ADayOutsideTheCalendarHasNoText) {
  EXPECT_EQ(Variant(TDateTime{-693593}).TryTo<std::string>(), "0001-01-01");
  EXPECT_EQ(Variant(TDateTime{2958465}).TryTo<std::string>(), "9999-12-31");
  // One day before the first date, and one past the last: near three million a double has steps of
  // about 5e-10, so the second literal is already 2958466.
  for (double days : {-693594.0, 2958465.9999999999, 1e300}) {
    EXPECT_EQ(Variant(TDateTime{days}).TryTo<std::string>(), std::nullopt) << days;
  }
}

TEST(Variant, OwnsAReferenceToItsObject) {
  const auto object = MakeRef<TSharedObject>();
  Variant value = TVariantArray{object, object};
  // One reference is the local one and two are held by the array.
  EXPECT_EQ(object->RefCount(), 3);
  // The source lives inside the array that this assignment destroys, so the element must be
  // secured before the old contents are released.
  value = value.GetIf<TVariantArray>()->front();
  EXPECT_EQ(value.VarType(), TVarType::varSharedObject);
  EXPECT_EQ(object->RefCount(), 2);
}

TEST(Variant, ComparesByValue) {
  const TSQLTimeStamp noon{2024, 1, 1, 12};
  // A text against a number compares by value, and two texts by characters, so "10" is below "9".
  // The day count -1.25 is 06:00 and -1.5 is noon of the same day, so the larger number is the
  // earlier moment. Offsets compare in UTC: 11:30 before 15:30.
  const std::pair<Variant, Variant> kAscending[] = {
      {"9", 10},
      {"10", u"9"},
      {int64_t{-1}, UINT64_MAX},
      {INT64_MAX - 1, INT64_MAX},
      {StrToBcd("1.00000000000000000001"), "1.00000000000000000002"},
      {TDateTime{-1.25}, TDateTime{-1.5}},
      {"2023-12-31", noon},
      {TSQLTimeStampOffset{noon, 0, 30}, TSQLTimeStampOffset{noon, -3, 30}}};
  for (const auto& [a, b] : kAscending) {
    EXPECT_TRUE(CompareVariants(a, b) < 0 && CompareVariants(b, a) > 0) << a.To<std::string>();
  }
  EXPECT_TRUE(CompareVariants(0.1, "0.1") == 0);
  EXPECT_TRUE(CompareVariants(TSQLTimeStamp{2024, 1, 1, 12, 0, 0, 123456},
                              "2024-1-1 12:00:00.123456") == 0);
  // Null has no order against a value, whereas text that is no number raises.
  EXPECT_TRUE(CompareVariants(Null, 0) == std::partial_ordering::unordered);
  EXPECT_THROW((void)CompareVariants("x", 1), EVariantError);
}

TEST(Variant, Calculates) {
  EXPECT_EQ(Variant(INT64_MAX) - 1, Variant(INT64_MAX - 1));
  // The product does not fit 64 bits, so the result becomes a double, in which INT64_MAX rounds to
  // 2^63 and four times that is 2^65.
  EXPECT_EQ(Variant(INT64_MAX) * 4, Variant(0x1p65));
  // The currency holds 0.0001, so adding 1 gives 1.0001, stored as 10001.
  EXPECT_EQ(Variant(TCurrency{1}) + 1, Variant(TCurrency{10001}));
  EXPECT_EQ(Variant("1") / 2, Variant(0.5));
  EXPECT_EQ(Variant("1") + u"2", Variant("12"));
  // Adding half a day to 06:00 on 1899-12-29 gives 18:00 that day, which is -1.75. Adding the
  // plain numbers would give -0.75, a day later.
  EXPECT_EQ(Variant(TDateTime{-1.25}) + 0.5, Variant(TDateTime{-1.75}));
  // Null passes through both operators, even with a text that is no number.
  EXPECT_TRUE((-Variant(Null) + "x").IsNull());
}

}  // namespace
}  // namespace tazmir
