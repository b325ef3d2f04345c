/*
 * Checks the byte helpers, the processor feature query and the process-wide random source. The
 * expected words and signs are worked out by hand, while random output is judged by which bytes
 * change and which stay zero. The fork test reseeds the shared generator, so no later test may
 * rely on its state.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/bytes/random.h"
#include "support/files.h"

namespace tazmir::test {
namespace {

TEST(ByteHelpers, ComparisonsKeepTheirSignsAndTellLengthsApart) {
  const ByteView abc = AsBytes("abc"), abd = AsBytes("abd");
  EXPECT_EQ(MemCompare(abc, abd), 1);
  // The result is the second byte minus the first at the first difference: 0x00 - 0xFF = -255. A
  // shorter prefix on the left gives a positive result.
  EXPECT_EQ(MemCompare(FromHex("ff"), FromHex("00")), -255);
  EXPECT_EQ(MemCompare(abc.first(2), abd.first(2)), 0);
  EXPECT_GT(MemCompare(abc.first(2), abc), 0);

  EXPECT_EQ(ConstantTimeCompare(abc, abd), 7u);
  EXPECT_EQ(ConstantTimeCompare(abc, ToBytes("abc")), 0u);
  EXPECT_NE(ConstantTimeCompare(abc, AsBytes("xbc")), 0u);
  EXPECT_NE(ConstantTimeCompare({}, abc), 0u);
}

TEST(ByteHelpers, WordsStayInsideTheirBytes) {
  TBytes bytes(10);
  PutBigEndian32(0x01020304, bytes, 1);
  PutInt32(0x01020304, bytes, 6);
  EXPECT_EQ(ToHex(bytes), "00010203040004030201");
  EXPECT_EQ(GetBigEndian64(bytes, 2), 0x0203040004030201u);
  EXPECT_THROW(PutBigEndian64(0, bytes, 3), EAssertionFailed);
  // SIZE_MAX - 1 plus four bytes wraps round to 2, so a bounds check on the sum alone would let
  // this offset through.
  EXPECT_THROW((void)GetInt32(bytes, SIZE_MAX - 1), EAssertionFailed);
}

TEST(CpuFeatures, PortableScopeHidesThemWhileItLives) {
  const bool has_aes = HasCpuFeature(CpuFeature::kAesNi);
  {
    const TPortableScope portable;
    EXPECT_FALSE(HasCpuFeature(CpuFeature::kAesNi));
  }
  EXPECT_EQ(HasCpuFeature(CpuFeature::kAesNi), has_aes);
}

TEST(Random, FillsAllOfALongBufferAndNothingElse) {
  TBytes bytes(8 + 1000 + 8);
  DefaultRandom().GetBytes(ByteSpan(bytes).subspan(8, 1000));
  for (size_t i = 0; i < bytes.size(); i += 8) {
    // Only the eight guard bytes at either end may stay zero; a filled word is zero by chance once
    // in 2^64.
    EXPECT_EQ(GetBigEndian64(bytes, i) == 0, i == 0 || i == 1008) << i;
  }
}

TEST(Random, ParentAndChildDifferAfterForkEvenWithASeed) {
  constexpr size_t kSize = 32;
  // The mapping must be shared, or the child's bytes would stay in its own copy of the memory.
  void* shared = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  const ByteSpan in_child(static_cast<uint8_t*>(shared), kSize);
  TBytes in_parent(kSize);
  DefaultRandom().GetBytes(in_parent);
  DefaultRandom().Seed(in_parent);

  const pid_t child = ::fork();
  if (child == 0) {
    DefaultRandom().GetBytes(in_child);
    ::_exit(0);
  }
  DefaultRandom().GetBytes(in_parent);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  EXPECT_NE(ToBytes(in_child), TBytes(kSize));
  EXPECT_NE(ToBytes(in_child), in_parent);
  ::munmap(shared, kSize);
}

}  // namespace
}  // namespace tazmir::test
