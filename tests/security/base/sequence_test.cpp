/*
 * Builds chains of memory segments from short strings and checks that sequences, slices and
 * read-only streams over them behave like the joined string. The random test slices a slice again
 * and again through several equivalent calls, while the fixed ones pin down segment borders,
 * bounds checks and error texts. The memory pool and the span helpers beneath are tested on their
 * own.
 */
#include "security/base/buffers/sequence.h"

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "random_data.h"
#include "security/base/buffers/streams.h"
#include "security/base/error.h"
#include "support/raises.h"

namespace tazmir {
namespace {

// One segment for each piece.
class Chain {
 public:
  // The anchor is an empty segment before the first piece, so the loop links every piece in the
  // same way. A segment must be linked before it gets its memory, because last_ then reaches it
  // through Next.
  explicit Chain(const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
      last_->SetNext(std::make_unique<TVxBufferSegment>());
      last_ = last_->Next();
      last_->SetMemory(TVxMemoryPool::Shared().Rent(piece.size()));
      CopyBytes(AsBytes(piece), last_->AvailableMemory().data());
      // The rented block may be larger than the piece, so the end marks how much of it holds data.
      last_->SetEnd(piece.size());
    }
  }

  // The positions point at segments that this chain owns, so the chain must outlive the sequence.
  [[nodiscard]] TVxReadOnlySequence All() const {
    return {{anchor_.Next(), 0}, {last_, last_->End()}};
  }

 private:
  TVxBufferSegment anchor_;
  TVxBufferSegment* last_ = &anchor_;
};

std::string TextOf(const TVxReadOnlySequence& sequence) {
  return std::string(AsText(sequence.ToArray()));
}

TEST(MemoryPool, RoundsUpAndReusesTheLatestBlock) {
  TVxMemoryPool pool;
  // A request for nothing still gets the smallest block, 4097 goes up to the next size, and 65537
  // is given exactly as asked.
  const std::pair<size_t, size_t> sizes[] = {
      {0, 4096}, {4096, 4096}, {4097, 16384}, {65537, 65537}};
  for (const auto& [asked, given] : sizes) EXPECT_EQ(pool.Rent(asked).Size, given);

  // The 65 blocks go back in the order they were rented. The next request gets the 64th, so the
  // pool keeps 64 of this size, drops the one that came too late and hands out the latest kept
  // first.
  std::vector<TVxMemoryPiece> pieces(65);
  for (TVxMemoryPiece& piece : pieces) piece = pool.Rent(1);
  const uint8_t* last_that_fits = pieces[63].Memory.get();
  for (TVxMemoryPiece& piece : pieces) pool.Return(std::move(piece));
  EXPECT_EQ(pool.Rent(1).Memory.get(), last_that_fits);
}

TEST(MemoryRef, RaisesRatherThanOverrun) {
  uint8_t bytes[3] = {7, 8, 7};
  // The result counts from the start of the range: the range holds 8 and 7, so 7 is found at 1,
  // not at 2.
  EXPECT_EQ(TVxMemoryRefHelper::IndexOfRange(bytes, 1, 2, 7), 1U);
  EXPECT_TRUE(TVxMemoryRefHelper::Slice(bytes, 3, 0).empty());
  // Offset plus count wraps around to 0 here, so a check that merely compared the sum with the
  // size would pass.
  EXPECT_RAISES(TVxMemoryRefHelper::Slice(bytes, 1, SIZE_MAX), ArgumentException, "Offset");
  EXPECT_RAISES(TVxMemoryRefHelper::SliceFrom(bytes, 4), ArgumentException, "Offset");
  EXPECT_RAISES(TVxMemoryRefHelper::CopySpan(AsBytes("four"), bytes), ArgumentException,
                "Destination too short");
  EXPECT_THROW(TVxBufferSegment().SetEnd(1), ArgumentException);
}

TEST(Sequence, RandomSlicesMatchAString) {
  test::RandomData random;
  for (int round = 0; round < 500; ++round) {
    std::vector<std::string> pieces(1 + random.UpTo(5));
    std::string model;
    // The assignment runs first and its result is then appended. Pieces can be empty, which puts
    // segments without data into the chain.
    for (std::string& piece : pieces) model += piece = random.Text(random.UpTo(4), "abcdef");
    const Chain chain(pieces);

    TVxReadOnlySequence sequence = chain.All();
    // Each pass slices the result of the one before, so later passes start and end in the middle
    // of segments.
    for (int depth = 0; depth < 3; ++depth) {
      const size_t start = random.UpTo(model.size() / 2);
      const size_t count = random.UpTo(model.size() - start);
      const TVxSequencePosition from = sequence.GetPositionFromStart(start);
      const TVxSequencePosition to = sequence.Slice(0, start + count).GetEnd();
      ASSERT_EQ(TextOf(sequence.SliceFrom(start)), model.substr(start));
      ASSERT_EQ(TextOf(sequence.SliceFromPosition(from)), model.substr(start));
      ASSERT_EQ(sequence.GetPosition(count, from).Offset(), to.Offset());

      const TVxReadOnlySequence slices[] = {
          sequence.Slice(start, count), sequence.SliceTo(start, to),
          sequence.SliceBetween(from, to), sequence.SliceFromPositionCount(from, count)};
      model = model.substr(start, count);
      for (const auto& slice : slices) ASSERT_EQ(TextOf(slice), model);

      sequence = slices[random.UpTo(3)];
      const TVxSequencePosition found = sequence.PositionOf('a');
      // PositionOf gives a segment and an offset, so the length of the slice before it serves as
      // the index to compare.
      ASSERT_EQ(found ? sequence.SliceTo(0, found).GetLength() : std::string::npos,
                model.find('a'));
    }
  }
}

TEST(Sequence, BetweenSegmentsAStartTakesTheLaterAndAnEndTheEarlier) {
  const Chain chain({"ab", "cd"});
  const TVxReadOnlySequence all = chain.All();
  // Offset 2 is both the end of "ab" and the start of "cd". A start resolves to the later segment,
  // while the end of a slice stays in the earlier one and so keeps that slice in a single segment.
  EXPECT_EQ(all.GetPositionFromStart(2), (TVxSequencePosition{all.GetEnd().Segment, 0}));
  EXPECT_TRUE(all.Slice(0, 2).IsSingleSegment());
  EXPECT_EQ(AsText(all.Slice(2, 2).GetFirstSpan()), "cd");
}

TEST(Sequence, RejectsWhatLiesOutside) {
  const Chain chain({"ab", "cd", "ef"});
  const TVxReadOnlySequence all = chain.All();
  // The inner slice is "bcde". The start and end of the whole chain lie in the same segments as
  // its own ends, so the range check has to look at offsets too.
  const TVxReadOnlySequence inner = all.Slice(1, 4);
  EXPECT_RAISES(inner.Slice(5, 0), ArgumentException, "Start");
  EXPECT_RAISES(inner.Slice(0, 5), ArgumentException, "Count");
  EXPECT_RAISES(inner.Slice(1, SIZE_MAX), ArgumentException, "Count");
  EXPECT_RAISES(inner.SliceFrom(5), ArgumentException, "Offset");
  EXPECT_RAISES(inner.SliceFromPosition(all.GetStart()), ArgumentException,
                "Position out of range");
  EXPECT_RAISES(inner.SliceTo(0, all.GetEnd()), ArgumentException, "Position out of range");

  // The two chains are not linked, so walking on from the first can't reach an end in the second.
  const Chain other({"uvwxyz!"});
  EXPECT_RAISES(TVxReadOnlySequence(all.GetStart(), other.All().GetEnd()).ToArray(),
                InvalidOperationException, "End position was not reached during enumeration");
}

TEST(ReadOnlyStream, StaysInsideItsSlice) {
  using enum TSeekOrigin;
  const Chain chain({"abc", "", "defg"});
  TVxReadOnlyStream stream(chain.All().Slice(1, 4));
  EXPECT_EQ(AsText(stream.ReadToEnd()), "bcde");
  EXPECT_EQ(stream.Seek(1, soBeginning), 1);
  EXPECT_EQ(stream.Seek(1, soCurrent), 2);
  EXPECT_RAISES(stream.Seek(1, soEnd), EVxError, "Position can not be more than Size");
  EXPECT_RAISES(stream.Seek(-1, soEnd), ArgumentException, "Offset");
  // The two refused seeks left the position at 2.
  EXPECT_EQ(AsText(stream.ReadToEnd()), "de");
  EXPECT_RAISES(stream.Write(AsBytes("x")), Exception, "The stream is read-only");
}

}  // namespace
}  // namespace tazmir
