/*
 * Converts variants to and from the typed field values, in tables of source, expected result,
 * status and options. A case without a status expects success. Failed conversions are compared by
 * value too, because they still write a defined result such as zero, the nearest limit or an empty
 * text.
 */
#include <gtest/gtest.h>

#include "datatypemap/cases.h"

namespace tazmir::test {
namespace {

constexpr TOptions kRoomy{.room = 40};

// The variant's kind follows the field type, so both decimal types arrive as doubles. Length and
// offset select part of the source: offset 1 in 010203 leaves 02 and 03, and offset 4, beyond the
// end, leaves an empty array.
TEST(Variants, TakeTheKindOfTheirSource) {
  Check({
      {{dtUInt16, "7"}, Holding(uint16_t{7})},
      {{dtBoolean, "2"}, Holding(true)},
      {{dtSingle, "0.5"}, Holding(0.5)},
      {{dtBCD, "1.5"}, Holding(1.5)},
      {{dtFmtBCD, "-1.25"}, Holding(-1.25)},
      {{dtTime, "6:00"}, Holding(TDateTime{0.25})},
      {{dtAnsiStringRef, "abc"}, Holding("ab"), csSuccess, {.source_length = 2}},
      {{dtWideString, "é"}, Holding(u"é")},
      {{dtVarBytes, "010203"}, Holding(TBytes{2, 3}), csSuccess, {.source_offset = 1}},
      {{dtBlob, "010203"}, Holding(TBytes{}), csSuccess, {.source_offset = 4}},
  });
}

// 4294967301 is 2^32 + 5, so plain truncation would give 5. The result is the nearest limit
// instead, 2147483647 for dtInt32. Halves go to the even neighbour (2.5 to 2, 3.5 to 4), yet the
// text "1.5" is refused. An empty variant counts as 0, whereas Null is an error.
TEST(Variants, ToIntegersNeverWrap) {
  Check({
      {Holding(int64_t{4294967301}), {dtInt32, "2147483647"}, csValueOutOfRange},
      {Holding(int64_t{4294967301}), {dtInt8, "127"}, csValueOutOfRange},
      {Holding(-1), {dtUInt64, "0"}, csValueOutOfRange},
      {Holding(UINT64_MAX), {dtInt64, "9223372036854775807"}, csValueOutOfRange},
      {Holding(-1E30), {dtInt16, "-32768"}, csValueOutOfRange},
      {Holding("99999999999999999999999"), {dtUInt8, "255"}, csValueOutOfRange},
      {Holding(2.5), {dtInt32, "2"}},
      {Holding(3.5), {dtInt32, "4"}},
      {Holding(true), {dtInt32, "-1"}},
      {Holding(Variant()), {dtInt32, "0"}},
      {Holding(u"12"), {dtInt16, "12"}},
      {Holding("1.5"), {dtInt32, "0"}, csInvalidIntegerValue},
      {Holding(Null), {dtInt32, "0"}, csInvalidIntegerValue},
  });
}

// TCurrency counts ten-thousandths, so 15000 is 1.5. A double passes on 15 significant digits, as
// 1.0 / 3 shows, while a text keeps all of its own. "false" and "no" both leave 0, and only the
// status tells them apart.
TEST(Variants, ToOtherNumbers) {
  Check({
      {Holding(int64_t{1234567890123456789}), {dtFmtBCD, "1234567890123456789"}},
      {Holding("0.12345678901234567891"), {dtFmtBCD, "0.12345678901234567891"}},
      {Holding(TCurrency{INT64_MAX}), {dtBCD, "922337203685477.5807"}},
      {Holding(99999999.99), {dtBCD, "99999999.99"}},
      {Holding(1.0 / 3), {dtFmtBCD, "0.333333333333333"}},
      {Holding("1e300"), {dtFmtBCD, "#0802"}, csValueOutOfRange},
      {Holding(""), {dtBCD, "0"}, csInvalidNumericValue},
      {Holding(TCurrency{15000}), {dtSingle, "1.5"}},
      {Holding(Null), {dtExtended, "0"}, csInvalidNumericValue},
      {Holding("false"), {dtBoolean, "0"}},
      {Holding("no"), {dtBoolean, "0"}, csInvalidBooleanValue},
  });
}

// Days count from 1899-12-30, which is also what a failed conversion leaves. Day 43968.5 is noon
// on 2020-05-17, and dropping the half day is reported as truncation. Day -693594 is the one
// before 0001-01-01, the first that is accepted.
TEST(Variants, ToDates) {
  Check({
      {Holding(TDateTime{43968.5}), {dtDate, "2020-05-17"}, csDataTruncated},
      {Holding(0.25), {dtTime, "6:00"}},
      {Holding("1899-12-29 06:00"), {dtDateTime, "1899-12-29 06:00"}},
      {Holding(-693594), {dtDate, "1899-12-30"}, csInvalidDateTimeValue},
      {Holding(Null), {dtDate, "1899-12-30"}, csInvalidDateTimeValue},
      {Holding(1E300), {dtDateTime, "1899-12-30"}, csInvalidDateTimeValue},
  });
}

// Text is cut between characters: "aé" takes three bytes, and with room for two only "a" remains.
// Numbers become little-endian bytes, so 258 (0x0102) gives 0201. Texts bring their terminator
// along, one byte for "A" and two for u"A".
TEST(Variants, ToTextAndBytes) {
  const TValue array = Holding(TVariantArray{1, 2});
  Check({
      {Holding(true), {dtWideString, "True"}, csSuccess, kRoomy},
      {Holding(Null), {dtAnsiString, ""}, csSuccess, kRoomy},
      {Holding(u"aé"), {dtAnsiString, "a"}, csStringTruncated, {.room = 2}},
      {Holding(TDateTime{43968.5}), {dtAnsiString, "2020-05-17 12:00:00"}, csSuccess, kRoomy},
      {Holding(TDateTime{3E6}), {dtAnsiString, ""}, csInvalidDataMapping, kRoomy},
      {Holding(TDateTime{-693594}), {dtAnsiString, ""}, csInvalidDataMapping, kRoomy},
      {array, {dtWideStringRef, ""}, csInvalidDataMapping, kRoomy},
      {array, {dtVarBytes, ""}, csInvalidDataMapping, kRoomy},
      {Holding(Null), {dtBlob, ""}},
      {Holding(TBytes{}), {dtVarBytesRef, ""}, csSuccess, kRoomy},
      {Holding(true), {dtBlob, "FF"}},
      {Holding(int16_t{258}), {dtBlob, "0201"}},
      {Holding("A"), {dtBlob, "4100"}},
      {Holding(u"A"), {dtBlob, "41000000"}},
      {Holding(TBytes{1, 2, 3}), {dtVarBytes, "0102"}, csBinaryTruncated, {.room = 2}},
  });
}

}  // namespace
}  // namespace tazmir::test
