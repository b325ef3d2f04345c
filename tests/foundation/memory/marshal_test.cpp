/*
 * Checks raw memory access at byte level: values to and from byte arrays, unmanaged blocks with
 * unaligned contents, and copies whose offsets ignore element size. The expected values assume
 * little-endian order.
 */
#include "foundation/memory/marshal.h"

#include <array>

#include "foundation/memory/bit_converter.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(BitConverter, StaysInsideTheBytes) {
  const TBytes bytes = BitConverter::GetBytes(0x01FFFF04);
  EXPECT_EQ(bytes, (TBytes{4, 0xFF, 0xFF, 1}));
  // Offset 1 covers FF FF, which is -1. Offset 3 leaves one byte for a two-byte value and must
  // fail.
  EXPECT_EQ(BitConverter::To<int16_t>(bytes, 1), -1);
  EXPECT_THROW((void)BitConverter::To<int16_t>(bytes, 3), EAssertionFailed);

  const TBytes extended = BitConverter::GetBytes(0.1L);
  // Ten bytes are the 80-bit value itself, without the padding that sizeof would count.
  EXPECT_EQ(extended.size(), 10);
  EXPECT_EQ(BitConverter::To<long double>(extended), 0.1L);
}

TEST(Marshal, ABlockKeepsUnalignedValuesWhenItGrows) {
  void* block = Marshal::AllocHGlobal(9);
  // The eight bytes fill offsets 1 to 8 of the nine-byte block and spell a, b, c and a terminator
  // in UTF-16.
  Marshal::Write<uint64_t>(block, 1, 0x0000'0063'0062'0061);
  block = Marshal::ReAllocHGlobal(block, 100'000);
  EXPECT_EQ(Marshal::PtrToStringUni(PtrOffset(block, 1)), u"abc");
  EXPECT_EQ(Marshal::PtrToStringAnsi(PtrOffset(block, 1), 3), std::string_view("a\0b", 3));
  Marshal::FreeHGlobal(block);

  EXPECT_EQ(Marshal::PtrToStringAnsi(nullptr), "");
  EXPECT_EQ(Marshal::PtrToStringUni(nullptr), u"");
}

TEST(Buffer, CopiesByByteOffsets) {
  TBytes bytes = {1, 2, 3, 4, 5};
  // Source and target overlap, so the copy must not read bytes it has already overwritten. The
  // negative count after it copies nothing.
  Buffer::BlockCopy(bytes, 0, bytes.data(), 1, 4);
  Buffer::BlockCopy(bytes, 4, bytes, 0, -1);
  EXPECT_EQ(bytes, (TBytes{1, 1, 2, 3, 4}));

  std::array<uint32_t, 2> words{};
  // Bytes 2 and 3 land at byte offset 3: the top byte of the first word and the lowest of the
  // second.
  Buffer::BlockCopy(bytes, 2, words, 3, 2);
  EXPECT_EQ(words, (std::array<uint32_t, 2>{0x02000000, 3}));
}

}  // namespace
}  // namespace tazmir
