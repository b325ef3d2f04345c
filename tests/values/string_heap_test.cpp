/*
 * Exercises a heap of reference-counted string buffers: content under random use, reuse of freed
 * memory, refusal of freed buffers and termination of copies. A buffer stays valid until
 * DisposeBuf has been called once for its allocation and once for each AddRefStr, or until Clear
 * drops everything.
 */
#include "values/string_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "runtime/poison.h"
#include "support/allocations/allocation_count.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::literals;

TEST(StringHeap, BuffersKeepTheirContentThroughRandomUse) {
  struct Buffer {
    uint8_t* data;
    size_t size;
    uint8_t fill;
  };
  std::mt19937 random(1);
  TStringHeap heap;
  // Holds one entry per reference, so a buffer with two references appears twice and is still
  // checked after one is disposed.
  std::vector<Buffer> uses;
  for (int step = 0; step < 20000; ++step) {
    // About 9 steps in 16 add an entry and 7 remove one, so some 2500 entries are left for Clear
    // to release.
    if (uses.empty() || random() % 2 == 0) {
      const size_t size = 1 + random() % (step % 4 == 0 ? 2400 : 40);
      uses.push_back({heap.AllocStr(size), size, static_cast<uint8_t>(step)});
      std::fill_n(uses.back().data, size, uses.back().fill);
      continue;
    }
    // Moves the chosen entry to the back, where pop_back can drop it.
    std::swap(uses[random() % uses.size()], uses.back());
    const Buffer buffer = uses.back();
    ASSERT_EQ(std::count(buffer.data, buffer.data + buffer.size, buffer.fill), buffer.size);
    if (random() % 8 == 0) {
      heap.AddRefStr(buffer.data);
      uses.push_back(buffer);
    } else {
      heap.DisposeBuf(buffer.data);
      uses.pop_back();
    }
  }
  ASSERT_TRUE(heap.HasLargeStrings());
  heap.Clear();
  EXPECT_TRUE(heap.Empty());
  EXPECT_FALSE(heap.HasLargeStrings());
}

TEST(StringHeap, AllocatesByThePageAndReusesBySizeClass) {
  TStringHeap heap;
  EXPECT_EQ(heap.AllocStr(0), nullptr);

  size_t before = test::AllocationCount();
  for (int i = 0; i < 500; ++i) (void)heap.AllocStr(24);
  EXPECT_EQ(test::AllocationCount() - before, 2);  // A page, and the list of pages.

  uint8_t* largest = heap.AllocStr(TStringHeap::kMaxPooledSize);
  // Counted afresh here, since allocating `largest` may itself have taken a page.
  before = test::AllocationCount();
  heap.DisposeBuf(largest);
  // Seven bytes less still falls in the same size class, so the freed buffer comes back without a
  // new allocation.
  EXPECT_EQ(heap.AllocStr(TStringHeap::kMaxPooledSize - 7), largest);
  EXPECT_EQ(test::AllocationCount(), before);
  EXPECT_FALSE(heap.HasLargeStrings());
}

TEST(StringHeap, RefusesAFreeBuffer) {
  TStringHeap heap;
  heap.SetThreadSafety(true);
  uint8_t* buffer = heap.AllocStr(5);
  heap.DisposeBuf(buffer);
  EXPECT_THROW(heap.DisposeBuf(buffer), EAssertionFailed);
  EXPECT_THROW(heap.AddRefStr(buffer), EAssertionFailed);
#ifdef TAZMIR_ADDRESS_SANITIZER
  EXPECT_TRUE(__asan_address_is_poisoned(buffer));
  // Bytes past the requested five are poisoned too, even if the size class leaves room there.
  EXPECT_TRUE(__asan_address_is_poisoned(heap.AllocStr(5) + 5));
#endif
}

TEST(StringHeap, CopiesAreTerminated) {
  TStringHeap heap;
  EXPECT_STREQ(heap.NewStr("abc"sv.substr(0, 2)), "ab");
  // The view holds five characters including the zero. Trailing spaces and zeros go, the leading
  // space stays; the wide case below shows that a tab stays as well.
  EXPECT_STREQ(heap.NewTrimStr(" a \0 "sv).data(), " a");
  EXPECT_STREQ(heap.NewTrimStr("    ").data(), "");
  EXPECT_EQ(std::u16string(heap.NewTrimWideStr(u"é\t ").data()), u"é\t");
}

}  // namespace
}  // namespace tazmir
