/*
 * Covers the converter table as a whole rather than single values. One test compares the
 * registered pairs and their size functions with a table written out by hand. Another runs the get
 * and put converters of each source type over sample values and several sizes of destination,
 * leaving the contract checks to Convert. The last calls the plain number converters directly and
 * watches the allocation count.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "datatypemap/cases.h"
#include "runtime/utility.h"
#include "support/allocations/allocation_count.h"

namespace tazmir::test {
namespace {

// The destinations of a source by id. Letters name the size functions for length and scale.
std::string ExpectedRow(int source) {
  // An entry is a destination id with up to two letters, the length function before the scale
  // function. "19ZZ" has both, "1S" has one and a bare "7" has none. An id without a row of its
  // own is expected to convert to nothing.
  const std::string numbers = "7 8 9 10 11 12 13 14 15 16 17 18 26 ";
  const std::string dates = "21 22 23 24 25 ";
  const std::string always = "1 2 3 4 27 28 30 ";
  const std::string from_text = numbers + dates + "19ZZ 20ZZ 1S 2S 3S 4S 32 33 34 39G ";
  if (source == 1 || source == 2) return from_text + "27S 28S 30S";
  if (source == 3 || source == 4) return from_text + "27D 28D 30D";
  if ((source >= 7 && source <= 18) || source == 26) return numbers + always + "19ZZ 20ZZ 34";
  if (source == 19 || source == 20) return numbers + always + "19SS 20SS 34";
  if (source == 21 || source == 22) return always + "23 24 25 34";
  if (source == 23) return always + dates + "34";
  if (source == 24 || source == 25) return always + dates;
  if (source >= 27 && source <= 30) {
    // Types 3 and 4 get half the length from these sources, and types 27, 28 and 30 get double the
    // length from 3 and 4.
    return numbers + dates + "19ZZ 20ZZ 1S 2S 3H 4H 27S 28S 29S 30S 31 34 39G";
  }
  if (source == 31) return numbers + dates + always + "19 20 32 33 34";
  if (source == 32 || source == 33) return numbers + dates + always + "19 20 29 32 33";
  if (source == 34) return numbers + always + "19 20 21 22 23";
  if (source == 39) return "1G 2G 3G 4G 27G 28G 30G";
  return "";
}

std::string LetterOf(TCalcSizeFunc size) {
  if (!size) return "";
  // One call with 10 tells the functions apart: the same size gives S, double D, half H. A result
  // that is not listed gives an empty string, so an unknown function shows up as a missing letter.
  return std::map<int, std::string>{{10, "S"}, {20, "D"}, {5, "H"}, {0, "Z"}, {38, "G"}}[size(10)];
}

TEST(Matrix, HasExactlyTheStandardPairsAndTheirSizeFunctions) {
  size_t count = 0;
  // Both loops go well past the ids in use, so that a pair registered by mistake is found too.
  for (uint16_t source = 0; source < 256; ++source) {
    std::map<int, std::string> expected;
    std::istringstream row(ExpectedRow(source));
    for (std::string entry; row >> entry;) {
      // Only a type with a size to change is converted to itself.
      if (entry != std::to_string(source)) expected[std::stoi(entry)] = entry;
    }
    std::map<int, std::string> found;
    for (uint16_t dest = 0; dest < 256; ++dest) {
      if (const auto* pair = Manager().GetOnDemandConverter(TDataType{source}, TDataType{dest})) {
        found[dest] = std::to_string(dest) + LetterOf(pair->CalcLength) + LetterOf(pair->CalcScale);
      }
    }
    EXPECT_EQ(found, expected) << "source " << source;
    count += found.size();
  }
  // Guards against the same pair going missing from both the table and the manager.
  EXPECT_EQ(count, 756u);
}

std::vector<TValue> SamplesOf(TDataType type) {
  std::vector<TValue> samples;
  const auto add = [&](std::initializer_list<std::string_view> spellings) {
    for (std::string_view spelling : spellings) samples.push_back(Make(type, spelling));
  };
  if (IsIntegerType(type) || type == dtBoolean || type == dtBCD) {
    add({"0", "100", "#FFFFFFFFFFFFFFFF"});
    TValue lowest = Make(type, "0");
    // The last byte is the highest in little-endian order. 0x80 there gives the lowest signed
    // value, such as -128 for dtInt8, and 2 to the power of n-1 for an unsigned type of n bits.
    lowest.bytes.back() = 0x80;
    samples.push_back(lowest);
  } else if (IsFloatType(type)) {
    add({"0", "-12.345678", "9223372036854775808", "1E-30", "1E300", "-Inf", "Nan"});
  } else if (type == dtFmtBCD) {
    add({"0", "-0.5", "12.50", "9223372036854775808", std::string(64, '9')});
  } else if (type == dtDate || type == dtTime) {
    add({"#00", "#01", "#86460B00", "#FFFFFF7F", "#FFFFFFFF"});
  } else if (type == dtDateTime) {
    add({"#00", "2024-03-05 14:07:09.250", "9999-12-31 23:59:59.999"});
    // A date-time is stored as a double, so these bytes fit the type although no date spells them.
    for (const char* odd : {"-1", "1E15", "1E300", "Nan"}) {
      samples.push_back({type, Make(dtDouble, odd).bytes});
    }
  } else if (type == dtSQLTimeStamp || type == dtSQLTimeStampOffset) {
    add({"#00", "2024-03-05 14:07:09.123456 -03:30", "1-1-1 0:0:0.0 +14:00", "2023-02-29",
         "0-0-0 10:00:00", "#" + std::string(40, 'F')});
  } else if (IsBytesType(type) || type == dtBlob) {
    add({"", "41", "41004200", "FFFFFFFFFFFFFFFF", std::string(32, '1'), std::string(68, 'F')});
  } else if (type == dtGuid) {
    add({"", "{0a1b2c3d-4E5F-6071-8293-A4B5C6D7E8F9}", "0a1b2c3d-4E5F-6071-8293-A4B5C6D7E8F9",
         "{"});
  } else if (type == dtVariant) {
    for (const Variant& held :
         {Variant(), Variant(Null), Variant(true), Variant(int64_t{-5000000000}), Variant(1E300),
          Variant(TCurrency{12345}), Variant(TDateTime{45000.5}), Variant("12"), Variant(u"é😀"),
          Variant(TBytes{1, 2, 3}), Variant(TVariantArray{1, 2})}) {
      samples.push_back(Holding(held));
    }
  } else {
    add({"", " 1 ", "-300.55555", "1e30", "2024-03-05 14:07:09.25", "é😀", "#00D8",
         "0a1b2c3d-4E5F-6071-8293-A4B5C6D7E8F9"});
  }
  return samples;
}

// Convert() checks the contract.
void Sweep(TConvertProcedure converter, const TValue& sample, TDataType to) {
  // Dates that name no day and some dtFmtBCD values raise even when errors are ignored. From other
  // sources an exception is a failure of the test.
  const bool may_raise =
      sample.type == dtFmtBCD || (sample.type >= dtDate && sample.type <= dtSQLTimeStampOffset);
  // Room matters where the width varies. The two BCD types have a fixed width but take the room as
  // their precision.
  const bool sized = (!WidthOf(to) && to != dtVariant) || to == dtBCD || to == dtFmtBCD;
  try {
    // This run is the yardstick. Without ignore, a value may be written only if the status here is
    // success.
    const TResult large = Convert(converter, sample, to, {.room = 100, .ignore = true});
    EXPECT_EQ(Convert(converter, sample, to, {.room = 100}).written.has_value(),
              large.status == csSuccess);
    if (!sized) return;
    // Exactly the reported length must do as well as plenty of room.
    EXPECT_EQ(Convert(converter, sample, to, {.room = large.dest_length, .ignore = true}).status,
              large.status);
    // Nothing is expected of the results here, because a short destination may fail in several
    // ways. Only the checks inside Convert count.
    for (int32_t room : {0, 1, large.dest_length}) {
      for (bool ignore : {false, true}) {
        Convert(converter, sample, to, {.room = room, .ignore = ignore});
      }
    }
  } catch (const Exception& error) {
    // An exception ends the sweep of this sample, so the remaining sizes are not tried.
    EXPECT_TRUE(may_raise && error.ClassName() == "EConvertError")
        << "to type " << ToUnderlying(to) << ": " << error.Message();
  }
}

class EveryConverter : public testing::TestWithParam<int> {};

TEST_P(EveryConverter, KeepsTheContract) {
  const auto from = static_cast<TDataType>(GetParam());
  const std::vector<TValue> samples = SamplesOf(from);
  for (uint16_t id = 0; id <= ToUnderlying(dtGuid); ++id) {
    const TDataType to{id};
    std::vector<TConvertProcedure> converters;
    if (const auto* pair = Manager().GetOnDemandConverter(from, to)) {
      converters.push_back(pair->GetDataConverter);
    }
    // The put of the reverse pair also converts from "from" to "to", and may be a different
    // procedure from the get above.
    if (const auto* pair = Manager().GetOnDemandConverter(to, from)) {
      converters.push_back(pair->PutDataConverter);
    }
    // Some pairs share one procedure, which need not run twice.
    if (converters.size() == 2 && converters[0] == converters[1]) converters.pop_back();
    for (TConvertProcedure converter : converters) {
      ASSERT_NE(converter, nullptr) << "to type " << id;
      for (const TValue& sample : samples) Sweep(converter, sample, to);
    }
  }
}

// Range leaves out its end, so these are 1 to 4 and, below, 7 to 34. The ids skipped have no row
// in ExpectedRow.
INSTANTIATE_TEST_SUITE_P(FromString, EveryConverter, testing::Range(1, 5));
INSTANTIATE_TEST_SUITE_P(FromType, EveryConverter, testing::Range(7, 35));
INSTANTIATE_TEST_SUITE_P(FromGuid, EveryConverter, testing::Values(39));

TEST(Matrix, PlainNumbersAllocateNothing) {
  const TDataType types[] = {dtBoolean, dtInt8,   dtInt16,    dtInt32,   dtInt64,
                             dtUInt8,   dtUInt16, dtUInt32,   dtUInt64,  dtSingle,
                             dtDouble,  dtBCD,    dtExtended, dtCurrency};
  for (TDataType from : types) {
    for (const TValue& sample : SamplesOf(from)) {
      for (TDataType to : types) {
        const TConvertProcedure converter = ConverterOf(from, to);
        uint8_t dest[kExtendedSize];
        // Calls the converter without Convert, whose own buffers would disturb the count. Ignoring
        // errors makes failing samples write their substitute value too.
        TConvertInfo info{.Source = sample.bytes.data(),
                          .Dest = dest,
                          .DestLength = 10,
                          .DestScale = 2,
                          .IgnoreConvertErrors = true};
        const size_t before = AllocationCount();
        // Null for a plain type paired with itself.
        if (converter) converter(info);
        EXPECT_EQ(AllocationCount(), before) << ToUnderlying(from) << " to " << ToUnderlying(to);
      }
    }
  }
  // The samples alone must have allocated. A count of zero means that nothing is counted and the
  // comparisons above prove nothing.
  EXPECT_GT(AllocationCount(), 0u) << "the counter is not installed";
}

}  // namespace
}  // namespace tazmir::test
