/*
 * Checks typed vectors, dense and sparse, through text, raw bytes, arrays and single elements.
 * Values entered in one form are read back in another, which pins both the conversion and the
 * stored layout. Element indexes start at 1, and a call that does not fit the vector's kind or
 * range raises an exception.
 */
#include "values/vector.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/raises.h"

namespace tazmir {
namespace {

// Starts with no dimensions, so the element count comes from the text.
Ref<TCRVector> Parse(TDataType type, std::string_view text) {
  auto vector = MakeRef<TCRVector>(type, 0);
  vector->SetAsString(text);
  return vector;
}

TEST(Vector, TextGivesTheStorageOfEachKind) {
  const struct {
    TDataType type;
    // `bytes` is the stored form in hex, lowest byte first: half 1 is 0x3C00 and gives "003c".
    // `written` can differ from `text`, as fractions are rounded on output and 2.75 becomes 3.
    std::string_view text, bytes, written;
  } cases[] = {
      {dtHalfVector, "[1, -2]", "003c00c0", "[1,-2]"},
      {dtFloatVector, "x[ 1.25 ]y", "0000a03f", "[1]"},
      {dtDoubleSparseVector, "[2.75]", "0000000000000640", "[3]"},
      {dtInt8Vector, "[-128,127]", "807f", "[-128,127]"},
      {dtUInt8SparseVector, "[0,255]", "00ff", "[0,255]"},
      {dtBitVector, "[1,0,2,0,0,0,1,0]", "41", "[1,0,0,0,0,0,1,0]"},
      {dtFloatVector, "[ ]", "", "[]"},
  };
  for (const auto& c : cases) {
    const auto vector = Parse(c.type, c.text);
    EXPECT_EQ(test::ToHex(vector->GetBytes()), c.bytes) << c.text;
    EXPECT_EQ(vector->GetAsString(), c.written);
    EXPECT_EQ(vector->GetIsNull(), c.bytes.empty());
  }
}

TEST(Vector, ABadTextChangesNothing) {
  const auto vector = Parse(dtUInt8Vector, "[7]");
  for (const char* text : {"1,2", "[1,2", "]1["}) {
    EXPECT_RAISES(vector->SetAsString(text), Exception, "Invalid vector string");
  }
  // The brackets are fine here and an element fails: over 255, below 0, or empty. The 1 parsed
  // before it must not reach the vector, which still holds 7 at the end.
  for (const char* text : {"[1,300]", "[-1]", "[1,,2]"}) {
    EXPECT_THROW(vector->SetAsString(text), EConvertError) << text;
  }
  EXPECT_EQ(vector->AsByteArray(), TBytes{7});
}

TEST(Vector, SparseIndexesStaySortedAndUnique) {
  const auto vector = Parse(dtFloatSparseVector, "[1,2,3]");
  EXPECT_EQ(vector->AsSingle(1), 1);

  // Items arrive unsorted with index 6 twice, and the later value 3 wins. The next two calls
  // insert index 4 between its neighbours and overwrite index 2.
  vector->SetAsSparseArray(std::vector<TSparseItem>{{6, 1}, {2, 2}, {6, 3}});
  vector->SetAsSingle(4, 4);
  vector->SetAsDouble(2, 0.5);
  EXPECT_EQ(vector->AsSparseArray(), (std::vector<TSparseItem>{{2, 0.5f}, {4, 4.f}, {6, 3.f}}));
  // Written out densely, the vector runs to its highest index, 6, with zeros in the gaps.
  EXPECT_EQ(vector->AsDoubleArray(), (std::vector<double>{0, 0.5, 0, 4, 0, 3}));

  TCRVector copy(dtFloatSparseVector, 1);
  copy.Assign(*vector);
  EXPECT_EQ(copy.AsSingle(6), 3);
  // Raw bytes are dense even for a sparse vector: four bytes make one float, 1.0, at index 1, and
  // the old items go.
  copy.SetBytes(test::FromHex("0000803f"));
  EXPECT_EQ(copy.AsSparseArray(), (std::vector<TSparseItem>{{1, 1.f}}));
  // Setting the dimensions discards the content, so index 1 reads as 0 again.
  copy.SetDimensions(2);
  EXPECT_EQ(copy.AsSingleArray(), (std::vector<float>{0, 0}));
}

TEST(Vector, ArraysAreConvertedToTheElementKind) {
  TCRVector halves(dtHalfVector, 0);
  halves.SetAsDoubleArray(std::vector{1.0, -0.5});
  EXPECT_EQ(halves.AsHalfArray(), (std::vector<uint16_t>{0x3C00, 0xB800}));
  EXPECT_EQ(halves.AsVariant(1), Variant(uint16_t{0x3C00}));

  TCRVector bits(dtBitVector, 16);
  // Eight elements replace the 16 dimensions, leaving one byte. The 9 counts as a set bit, so the
  // byte goes from 0x03 to 0x01 and then 0x81.
  bits.SetAsBitArray(TBytes{9, 1, 0, 0, 0, 0, 0, 0});
  bits.SetAsBit(2, 0);
  bits.SetAsBit(8, 1);
  EXPECT_EQ(test::ToHex(bits.GetBytes()), "81");
}

TEST(Vector, WhatIsNotStoredReadsAsZero) {
  TCRVector vector(dtInt8Vector, 3);
  vector.Clear();
  EXPECT_EQ(vector.AsShortInt(3), 0);
  EXPECT_TRUE(vector.GetIsNull());
  // Writing one element to a null vector brings back all three, with the others zero.
  vector.SetAsShortInt(2, -1);
  EXPECT_EQ(vector.AsShortIntArray(), (std::vector<int8_t>{0, -1, 0}));
}

TEST(Vector, ComparesByCountThenByElement) {
  const struct {
    TDataType type;
    std::string_view a, b;
    int order;
  } cases[] = {
      {dtFloatVector, "[0]", "[1e-8]", 0},   {dtDoubleVector, "[0]", "[1e-8]", -1},
      {dtFloatVector, "[Inf]", "[Inf]", 0},  {dtFloatVector, "[0,0]", "[9]", 1},
      {dtHalfVector, "[1,-2]", "[1,1]", -1}, {dtInt8Vector, "[-1]", "[1]", -1},
      {dtUInt8Vector, "[255]", "[1]", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.type, c.a)->Compare(*Parse(c.type, c.b)), c.order) << c.a << c.b;
  }
}

TEST(Vector, MisuseIsNamed) {
  TCRVector dense(dtFloatVector, 3);
  TCRVector sparse(dtUInt8SparseVector, 0);
  EXPECT_RAISES(TCRVector(dtVector, 1), Exception, "Unsupported vector type");
  EXPECT_RAISES(TCRVector(dtBitVector, 12), Exception,
                "Dimension mismatch. The value must be a multiple of 8.");
  EXPECT_RAISES(dense.SetDimensions(65536), Exception,
                "Invalid vector dimensions. The value must be in range 0 - 65535.");
  EXPECT_RAISES(dense.AsSingle(4), Exception,
                "Index out of range. The value must be in range 1 - 3.");
  for (int index : {0, 65536}) EXPECT_THROW(dense.SetAsVariant(index, 1), Exception);
  EXPECT_RAISES(sparse.AsSingle(1), Exception, "Cannot access a UInt8 vector as desired type");
  EXPECT_THROW((void)dense.AsHalf(1), Exception);
  EXPECT_THROW(sparse.SetAsByteArray({}), Exception);
  EXPECT_THROW(dense.SetAsSparseArray({}), Exception);
  // Six bytes are not a whole number of four-byte floats.
  EXPECT_RAISES(dense.SetBytes(TBytes(6)), Exception, "Invalid bytes number");
  EXPECT_RAISES(dense.Assign(sparse), Exception, "Invalid assign type");
  EXPECT_RAISES(dense.Compare(sparse), Exception, "Invalid compare type");
}

}  // namespace
}  // namespace tazmir
