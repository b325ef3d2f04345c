/*
 * Checks the order of field values: within each data type, under the comparison options, and
 * between different types. Each case goes through Compare, which stores both values in a one-row
 * table and compares them there, so conversion into the column type is part of what is tested.
 * Results are reduced to their sign.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dataaccess/memory/field_comparison.h"
#include "dataaccess/memory/table.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

using enum TCompareOption;
using namespace std::string_literals;

// One comparison of a with b; order is the expected sign, so 1 means that a comes after b. Options
// left out mean none.
struct Case {
  TDataType a_type;
  Variant a;
  TDataType b_type;
  Variant b;
  int order;
  TCompareOptions options;
};

int Compare(const Case& c, bool trim = false) {
  Table table{{"A", c.a_type}, {"B", c.b_type}};
  table.SetTrimVarChar(trim);
  table.Append({c.a, c.b});
  const TRecordView record = table.GetCurrentItem()->Record();
  const TFieldValue a = table.GetFieldBuf(table.FieldByName("A"), record);
  const int order = CompareFieldValueWithNull(table, a, table.FieldByName("B"), record, c.options);
  // Only the sign is specified, so any positive or negative result becomes 1 or -1.
  return int{order > 0} - int{order < 0};
}

void ExpectOrders(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(Compare(c), c.order) << "case " << &c - cases.begin();
}

TEST(ValueComparison, OrdersTheValuesOfEachType) {
  // Each list is strictly ascending, and every value meets every other and itself, so both
  // directions and equality are checked. NaN sorts after infinity and equals itself. The fraction
  // of a negative date still counts forward as time of day: -1.25 is 06:00 and -1.75 is 18:00 of
  // the same day.
  const std::pair<TDataType, TVariantArray> kAscending[] = {
      {dtInt8, {Null, -128, 127}},
      {dtInt16, {-300, 1, 256}},
      {dtInt64, {INT64_MIN, 0, INT64_MAX}},
      {dtUInt8, {1, 255}},
      {dtUInt16, {1, 65535}},
      {dtUInt32, {1, UINT32_MAX}},
      {dtUInt64, {1, UINT64_MAX}},
      {dtSingle, {-1.5, 1.5}},
      {dtDouble, {-HUGE_VAL, 1.0, 1.0000000001, HUGE_VAL, std::nan("")}},
      {dtBCD, {TCurrency{-1}, TCurrency{1}}},
      {dtFmtBCD, {StrToBcd("9.5"), StrToBcd("10")}},
      {dtDateTime, {TDateTime{-2.5}, TDateTime{-1.25}, TDateTime{-1.75}, TDateTime{0.5}}},
      {dtBoolean, {false, true}},
      {dtAnsiStringRef, {"", "B", "a", "a\0a"s, "a\0b"s, "é"}},
      {dtWideString, {u"a", u"\uFF21", u"😀"}},
      {dtVarBytesRef, {TBytes{1}, TBytes{1, 0}, TBytes{0xFF}}},
      {dtWideMemo, {"a", "b"}},
      {dtVariant, {-1, 2.5, uint64_t{3}, std::nan(""), TBytes{9}, TBytes{1, 1}}},
  };
  for (const auto& [type, values] : kAscending) {
    for (int i = 0; i < std::ssize(values); ++i) {
      for (int j = 0; j < std::ssize(values); ++j) {
        EXPECT_EQ(Compare({type, values[i], type, values[j]}), int{i > j} - int{i < j})
            << "type " << ToUnderlying(type) << ": " << i << " with " << j;
      }
    }
  }
  const uint8_t high_byte[] = {0, 1};
  const uint8_t low_byte[] = {2, 0};
  // Each value has one nonzero byte of two, so comparing only the first byte, or the raw numbers,
  // would wrongly tell them apart.
  EXPECT_EQ(InternalCompareFieldValue({high_byte, 0, dtBoolean}, {low_byte, 0, dtBoolean}, {}), 0);
}

TEST(ValueComparison, FollowsTheOptions) {
  // Ordinal comparison overrides case-insensitivity and goes by UTF-16 units: FF21 is above D83D,
  // the first unit of the emoji. A partial key matches at the start, a partial compare anywhere.
  // An empty key matches as a wide string but not as an ANSI one.
  ExpectOrders({
      {dtInt32, Null, dtInt32, 1, 1, {coInvertNullOrder}},
      {dtAnsiString, "é", dtWideString, "É", 0, {coCaseInsensitive}},
      {dtAnsiString, "a", dtAnsiString, "A", 1, {coCaseInsensitive, coOrdinalCompare}},
      {dtWideString, u"\uFF21", dtWideString, u"😀", 1, {coOrdinalCompare}},
      {dtAnsiString, "ab", dtAnsiString, "abc", 0, {coPartialKey}},
      {dtAnsiString, "ab", dtAnsiString, "b", 1, {coPartialKey}},
      {dtAnsiString, "", dtAnsiString, "abc", -1, {coPartialKey}},
      {dtWideString, "", dtWideString, "abc", 0, {coPartialKey}},
      {dtAnsiString, "BC", dtAnsiString, "abcd", 1, {coPartialCompare}},
      {dtWideString, "BC", dtMemo, "abcd", 0, {coPartialCompare, coCaseInsensitive}},
      {dtVarBytes, TBytes{2, 3}, dtVarBytes, TBytes{1, 2, 3}, 0, {coPartialCompare}},
      {dtVarBytes, TBytes{1, 2}, dtVarBytes, TBytes{1, 2, 3}, 0, {coPartialKey}},
  });
  const Case padded{dtAnsiString, "ab", dtWideString, "ab  "};
  EXPECT_EQ(Compare(padded), -1);
  EXPECT_EQ(Compare(padded, /*trim=*/true), 0);
}

TEST(ValueComparison, ComparesAcrossTypes) {
  const TDateTime noon = EncodeDateTime({2020, 1, 5}, {12});
  // Text against an integer is compared as text, so "9" comes after "10", while against a double
  // the text is taken as a number. TCurrency counts ten-thousandths, so 15000 is 1.5. Times half a
  // millisecond apart are equal, two milliseconds are not, and trailing zero bytes of dtBytes do
  // not count.
  ExpectOrders({
      {dtAnsiString, "9", dtInt32, 10, 1},
      {dtWideString, "0.1", dtDouble, 0.1, 0},
      {dtAnsiString, "1.5", dtBCD, TCurrency{15000}, 0},
      {dtAnsiString, "2020-01-05", dtDate, noon, 0},
      {dtAnsiString, "12:00:00", dtTime, noon, 0},
      {dtMemo, "2020-01-05 12:00:00", dtDateTime, noon, 0},
      {dtAnsiString, "2020-01-05 12:00:00", dtSQLTimeStamp, noon, 0},
      {dtDouble, noon.days + 0.5 / kMillisecondsPerDay, dtDateTime, noon, 0},
      {dtDouble, noon.days + 2.0 / kMillisecondsPerDay, dtDateTime, noon, 1},
      {dtBytes, TBytes{1, 2, 0, 0}, dtVarBytes, TBytes{1, 2}, 0},
      {dtVariant, "9", dtVariant, 10, 1},
  });
  EXPECT_RAISES(Compare({dtAnsiString, "a", dtBoolean, true}), EConvertError,
                "Cannot convert type");
  EXPECT_RAISES(InternalCompareFieldValue({.DataType = dtCursor}, {}, {}), Exception,
                "Internal error in TData.InternalCompareFieldValuer.\r\nInvalid ValueType: 40");
}

}  // namespace
}  // namespace tazmir::test
