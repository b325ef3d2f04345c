/*
 * Runs the memory stream through seeks, cuts and gaps, then checks the buffered file stream
 * against what is on disk. In the final test a plain file stream acts as the reference: both
 * streams get one seeded sequence of operations and must agree on position and data after each
 * step.
 */
#include <random>

#include "foundation/errors.h"
#include "foundation/io/buffered_file_stream.h"
#include "foundation/io/memory_stream.h"
#include "support/files.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using enum TSeekOrigin;

TEST(MemoryStream, SeeksOnlyWithinItsContent) {
  MemoryStream stream(2);
  stream.Write(AsBytes("abc"));
  // An offset from the end counts backwards: length 3 less 1 gives 2. The seeks from the current
  // position clamp to 0 and the length, so INT64_MAX cannot overflow.
  EXPECT_EQ(stream.Seek(1, soEnd), 2);
  EXPECT_EQ(stream.ReadByte(), 'c');
  EXPECT_THROW(stream.ReadByte(), EArgumentOutOfRangeException);
  EXPECT_EQ(stream.Seek(INT64_MAX, soCurrent), 3);
  EXPECT_EQ(stream.Seek(-5, soCurrent), 0);

  TBytes buffer(10);
  EXPECT_EQ(stream.Read(buffer), 3);
  // The position stays at 3 although the content shrinks to one byte. The next write therefore
  // leaves a gap, which must read as zeros and not as the old b and c.
  stream.SetLength(1);
  EXPECT_EQ(stream.Read(buffer), 0);
  stream.WriteByte('z');
  stream.SetPosition(0);
  EXPECT_EQ(stream.ToArray(), (TBytes{'a', 0, 0, 'z'}));
}

TEST(BufferedFileStream, HoldsBackSmallWritesAndKeepsTheBytesAroundThem) {
  const test::TempDir folder;
  const std::string path = folder / "file";
  {
    TBufferedFileStream stream(path, TFileMode::fmCreate, 16);
    stream.WriteBuffer(AsBytes("0123456789abcdef"));
    stream.SetPosition(4);
    stream.WriteBuffer(AsBytes("X"));
    // The first write filled the 16-byte buffer and has reached the disk; the one-byte change is
    // still held back until the stream is destroyed.
    EXPECT_EQ(test::ReadFile(path), "0123456789abcdef");
  }
  EXPECT_EQ(test::ReadFile(path), "0123X56789abcdef");
}

TEST(BufferedFileStream, BehavesAsAnUnbufferedFile) {
  const test::TempDir folder;
  TFileStream plain(folder / "plain", TFileMode::fmCreate);
  TBufferedFileStream buffered(folder / "buffered", TFileMode::fmCreate, 16);
  std::minstd_rand random(1);

  for (int step = 0; step < 5000; ++step) {
    const auto action = random() % 20;
    const auto place = static_cast<int64_t>(random() % 64);
    TBytes expected(random() % 20, static_cast<uint8_t>(step));
    TBytes actual = expected;
    // The random values are drawn before this lambda runs, so both streams get the same action. A
    // read shrinks the bytes to the count delivered, which makes the comparison below cover short
    // reads too.
    const auto apply = [&](TStream& stream, TBytes& bytes) {
      if (action < 7) {
        stream.WriteBuffer(bytes);
      } else if (action < 12) {
        bytes.resize(stream.Read(bytes));
      } else if (action < 18) {
        stream.SetPosition(place);
      } else if (action < 19) {
        stream.Seek(0, soEnd);
      } else {
        stream.SetSize(place);
      }
      return stream.Position();
    };
    ASSERT_EQ(apply(buffered, actual), apply(plain, expected)) << step;
    ASSERT_EQ(actual, expected) << step;
  }
  // The buffered stream is still open here, so its pending bytes must be flushed before the files
  // are compared.
  buffered.Flush();
  EXPECT_EQ(test::ReadFile(folder / "buffered"), test::ReadFile(folder / "plain"));
}

}  // namespace
}  // namespace tazmir
