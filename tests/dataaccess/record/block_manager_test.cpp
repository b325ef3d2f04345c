/*
 * Checks the manager that hands out fixed-size rows from blocks and takes them back. A reference
 * taken from a row finds it only until the row is released, even if its memory is used again. The
 * tests also cover blocks the caller allocates and fills directly, whose unused rows join the free
 * list, and stand-alone blocks, which stay out of it.
 */
#include "dataaccess/record/block_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "runtime/poison.h"
#include "support/allocations/allocation_count.h"
#include "support/raises.h"

namespace tazmir {
namespace {

constexpr size_t kRecordSize = 10;

class BlockManager : public testing::Test {
 protected:
  BlockManager() { rows.SetRecordSize(kRecordSize); }

  static bool IsFilledWith(TItemHeader& item, uint8_t byte) {
    return std::count(item.Record().data(), item.Record().data() + kRecordSize, byte) ==
           kRecordSize;
  }

  TBlockManager rows;
};

TEST_F(BlockManager, RowsComeZeroedAndAreKnownOnlyWhileInUse) {
  std::mt19937 random(3);
  std::vector<TItemHeader*> in_use;
  std::vector<TItemRef> gone;
  for (int step = 0; step < 4000 || !in_use.empty(); ++step) {
    // Rows are taken with a chance of 3 in 4 for 200 steps, then 1 in 4 for the next 200, so
    // blocks fill and drain repeatedly. After step 4000 rows are only released.
    if (step < 4000 && (in_use.empty() || random() % 4 < (step % 400 < 200 ? 3 : 1))) {
      TItemHeader& item = rows.GetFreeItem();
      ASSERT_TRUE(IsFilledWith(item, 0) && !item.Next && !item.Prior);
      // The fill comes from the row's own serial, so a write that strays in from another row shows
      // up at release.
      std::fill_n(item.Record().data(), kRecordSize, static_cast<uint8_t>(item.Serial));
      in_use.push_back(&item);
      continue;
    }
    std::swap(in_use[random() % in_use.size()], in_use.back());
    TItemHeader& item = *in_use.back();
    ASSERT_TRUE(IsFilledWith(item, static_cast<uint8_t>(item.Serial)));
    gone.push_back(TBlockManager::RefOf(&item));
    ASSERT_EQ(rows.FindItem(gone.back()), &item);
    rows.PutFreeItem(item);
    in_use.pop_back();
    // A random old reference is tried each time, since its row may have been handed out again
    // since.
    ASSERT_EQ(rows.FindItem(gone[random() % gone.size()]), nullptr);
  }
  EXPECT_EQ(rows.BlockCount(), 0);
}

TEST_F(BlockManager, ABlockIsOneAllocation) {
  rows.PutFreeItem(rows.GetFreeItem());  // Makes room in the list of blocks.
  const size_t before = test::AllocationCount();
  for (size_t i = 0; i < TBlockManager::kDefaultItemCount; ++i) (void)rows.GetFreeItem();
  EXPECT_EQ(test::AllocationCount() - before, 1);
}

TEST_F(BlockManager, AResetOrFreedBlockLeavesNoRowOnTheFreeList) {
  TBlockHeader& block = rows.AllocBlock(4);
  block.Item(0).Record().data()[0] = 1;
  rows.UseItems(block, 2);
  const TItemRef first = TBlockManager::RefOf(&block.Item(0));
  // Items 0 and 1 are in use, so this takes one of the two spare rows. Item 2 stays free, which is
  // why returning it must fail.
  EXPECT_EQ(rows.GetFreeItem().Block, &block);
  EXPECT_THROW(rows.PutFreeItem(block.Item(2)), EAssertionFailed);
#ifdef TAZMIR_ADDRESS_SANITIZER
  EXPECT_TRUE(__asan_address_is_poisoned(block.Item(2).Record().data()));
#endif

  rows.ResetBlock(block);
  EXPECT_TRUE(IsFilledWith(block.Item(0), 0));
  EXPECT_NE(rows.GetFreeItem().Block, &block);
  // Item 0 is in use again, but the reference from before the reset must not find it.
  rows.UseItems(block, 1);
  EXPECT_EQ(rows.FindItem(first), nullptr);

  rows.FreeBlock(block);
  TBlockManager::OwnedBlock own = rows.AllocStandAloneBlock(2);
  rows.ReAllocBlock(own, 3);
  rows.UseItems(*own, 1);
  EXPECT_EQ(rows.GetFreeItem().Block->ItemCount, TBlockManager::kDefaultItemCount);
  // The one block left is the manager's own from the call after the reset; the stand-alone block
  // is not counted.
  EXPECT_EQ(rows.BlockCount(), 1);
}

TEST_F(BlockManager, RefusesABlockOfTwoGibibytes) {
  // Two rows of 2^30 bytes make 2^31, one more than a signed 32-bit size can hold.
  rows.SetRecordSize(1 << 30);
  EXPECT_RAISES(rows.AllocBlock(2), Exception,
                "Memory can't be allocated for 2 rows, size of 1073741824 each");
  EXPECT_EQ(rows.BlockCount(), 0);
}

}  // namespace
}  // namespace tazmir
