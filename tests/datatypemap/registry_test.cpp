/*
 * Checks how converters are registered and looked up, first through the manager and then in the
 * dictionaries that store them. Fetch converters are chosen by database type, length, scale and
 * field type, with the earlier registration winning where several fit. On-demand converters are
 * keyed by a pair of types, source first.
 */
#include <gtest/gtest.h>

#include "datatypemap/converter_manager.h"
#include "support/raises.h"

namespace tazmir {
namespace {

// Neither function touches its argument. They exist to be told apart by address after a
// registration has been copied.
TConvertStatus Get(TConvertInfo&) { return TConvertStatus::csSuccess; }
TConvertStatus Put(TConvertInfo&) { return TConvertStatus::csValueOverflow; }

TEST(ConverterManager, FirstFetchConverterThatCoversTheColumnWins) {
  TConverterManager manager;
  // The bounds are inclusive: length 14 with scale 4 still fits this entry, while 15 with 4, or 14
  // with 5, falls through to the unbounded dtFmtBCD entry below.
  manager.AddFetchConverter(3008, kAnySize, 14, kAnySize, 4, dtBCD);
  manager.AddFetchConverter(3008, dtBCD, dtFmtBCD);
  manager.AddFetchConverter(3008, dtDouble);

  const auto stored_as = [&](int32_t length, int32_t scale, TDataType field_type) {
    const TFetchConverter* converter = manager.GetFetchConverter(3008, length, scale, field_type);
    return converter ? converter->DataType : dtUnknown;
  };
  EXPECT_EQ(stored_as(kAnySize, kAnySize, dtBCD), dtBCD);
  EXPECT_EQ(stored_as(14, 4, dtBCD), dtBCD);
  EXPECT_EQ(stored_as(15, 4, dtBCD), dtFmtBCD);
  EXPECT_EQ(stored_as(14, 5, dtBCD), dtFmtBCD);
  EXPECT_EQ(stored_as(20, 2, dtDouble), dtDouble);
  EXPECT_EQ(stored_as(20, 2, dtInt32), dtUnknown);
  // The clash is with the second registration, which has the same field type and no bounds either.
  // That it stores dtFmtBCD makes no difference.
  EXPECT_RAISES(manager.AddFetchConverter(3008, dtBCD), EDataTypeMappingError,
                "List does not allow duplicates");
}

TEST(ConverterManager, CopiesRegistrationsToOtherTypes) {
  TConverterManager manager;
  manager.AddOnDemandConverter(dtXml, dtInt8, Get, Put, TSizeConverters::DoubleSize);
  manager.AddOnDemandConverter(dtInt16, dtXml, Put, Get);
  manager.AddOnDemandConverter(dtXml, dtXml, Get, Get);
  // The clone replaces dtXml on one side at a time. The pair (dtXml, dtXml) therefore yields
  // (dtCursor, dtXml) but not (dtXml, dtCursor).
  manager.CloneOnDemandConverters(dtXml, dtCursor);
  manager.AddOnDemandConverterForSource(dtXml, dtInt8, dtArray);
  manager.AddOnDemandConverterForDest(dtXml, dtInt8, dtInt64);
  // There is no converter from dtXml to dtGuid to copy, so this call adds nothing and raises
  // nothing.
  manager.AddOnDemandConverterForDest(dtXml, dtGuid, dtMemo);

  const auto find = [&](TDataType a, TDataType b) { return manager.GetOnDemandConverter(a, b); };
  for (const auto* copy : {find(dtCursor, dtInt8), find(dtArray, dtInt8), find(dtXml, dtInt64)}) {
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PutDataConverter, Put);
    EXPECT_EQ(copy->CalcLength(21), 42);
  }
  EXPECT_NE(find(dtInt16, dtCursor), nullptr);
  EXPECT_NE(find(dtCursor, dtXml), nullptr);
  EXPECT_EQ(find(dtXml, dtCursor), nullptr);
  EXPECT_EQ(find(dtXml, dtMemo), nullptr);
  // A second clone would add pairs that are already there.
  EXPECT_THROW(manager.CloneOnDemandConverters(dtXml, dtCursor), EDataTypeMappingError);
}

TEST(ConverterDictionary, GrowingKeepsAddressesAndOrder) {
  for (uint16_t db_type = 1; db_type < 40; ++db_type) {  // Some of these probe past the last slot.
    TFetchConverterDictionary dictionary;
    EXPECT_EQ(dictionary.GetConverter(db_type, 1, 1, dtBCD), nullptr);
    const TFetchConverter* first = nullptr;
    for (int32_t longest = 1; longest < 40; ++longest) {
      dictionary.Add({.DBType = db_type, .DBLengthMax = longest, .FieldType = dtBCD});
      if (!first) first = dictionary.GetConverter(db_type, 1, 1, dtBCD);
      // All entries cover length 1, so the lookup must keep finding the first one added. The equal
      // pointer also shows that growing does not move entries callers may hold.
      ASSERT_EQ(dictionary.GetConverter(db_type, 1, 1, dtBCD), first);
    }
  }
}

TEST(ConverterDictionary, Capacity) {
  // A wish above zero gets the next power of two strictly above it, so 3 gives 4 slots but 4 gives
  // 8.
  for (auto [wish, slots] : {std::pair{0, 0u}, {3, 4u}, {4, 8u}, {256, 512u}, {1024, 2048u}}) {
    EXPECT_EQ(TOnDemandConverterDictionary(wish).Capacity(), slots) << wish;
  }
  TOnDemandConverterDictionary dictionary;
  for (TDataType dest : {dtInt8, dtInt16, dtInt32}) dictionary.Add({dtXml, dest});
  EXPECT_EQ(dictionary.Capacity(), 8u);
  // With three entries inside, 2 is refused just as a negative capacity is.
  for (int wish : {-1, 0, 2}) {
    EXPECT_RAISES(dictionary.SetCapacity(wish), EDataTypeMappingError,
                  "List capacity out of bounds");
  }
}

TEST(DataMappingError, PercentSignsAreNoFormat) {
  EXPECT_RAISES(RaiseDataMappingError("100%s", TConvertStatus::csValueOutOfRange, "300%d"),
                EDataMappingError, "Field: 100%s\r\nValue is out of range: 300%d");
}

}  // namespace
}  // namespace tazmir
