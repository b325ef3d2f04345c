/*
 * Checks how the sort text is parsed, where new rows land in a sorted table, and that sorting,
 * filtering and deleting stay fast with many rows. The order is read back through Rows, or row by
 * row from the current item.
 */
#include <gtest/gtest.h>

#include "dataaccess/memory/table.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

TEST(Sorting, ReadsTheColumnList) {
  Table table{{"Name", dtAnsiString}, {"Order Date"}, {"Day"}};
  table.Append({"b", 1, 2});
  table.Append({"A", 1, 1});
  table.Append({"a", Null, 3});
  // Empty parts are skipped and field names match in any case. With CIS, A and a are equal, so Day
  // decides; a blank text restores the order of insertion.
  const std::pair<const char*, const char*> kOrders[] = {
      {";name desc;;", "b,1,2 a,,3 A,1,1"},
      {"Name CIS, Day DESC", "a,,3 A,1,1 b,1,2"},
      {"[Order Date] DESC; Name BIN ASC", "A,1,1 b,1,2 a,,3"},
      {"'Order Date', \"Day\" DESC", "a,,3 b,1,2 A,1,1"},
      {" ", "b,1,2 A,1,1 a,,3"},
  };
  for (const auto& [text, rows] : kOrders) {
    table.SetIndexFieldNames(text);
    EXPECT_EQ(table.Rows(), rows) << text;
  }
  for (const char* text : {"Name DESC ASC", "Name BIN CS", "Name Id", "Name 1", "(Name)"}) {
    EXPECT_RAISES(table.SetIndexFieldNames(text), Exception, "Invalid IndexFieldNames format!");
  }
  EXPECT_RAISES(table.SetIndexFieldNames("Name, 'x'"), Exception, "Field 'x' not found");
  // Name was read before the unknown field raised, and it remains.
  EXPECT_EQ(table.SortColumns().size(), 1u);
}

TEST(Sorting, ANewRowPassesNoEqualOne) {
  Table table{{"Key"}, {"Tag"}};
  table.SetIndexFieldNames("Key");
  table.AppendEach({9, 1});
  table.SetToBegin();
  table.Insert({5, 1});
  table.Append({5, 2});
  table.SetToBegin();
  // Among equal keys the place of insertion decides: from the beginning the row stops before 5,1,
  // while the appended 5,2 stopped after it.
  table.Insert({5, 3});
  EXPECT_EQ(table.Rows(), "1, 5,3 5,1 5,2 9,");
  table.SetIndexFieldNames("");
  EXPECT_EQ(table.Rows(), "9, 1, 5,1 5,2 5,3");
}

// Anything quadratic would not end.
TEST(Sorting, CopesWithManyRows) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  constexpr int kRows = 20'000;
#else
  constexpr int kRows = 1'000'000;
#endif
  Table table{{"Id"}, {"Shuffled"}};
  table.SetIndexFieldNames("Id");
  const TRecordBuffer record = table.AllocRecBuf();
  for (int id = 0; id < kRows; ++id) {
    // 7919 shares no factor with kRows, so each value below kRows occurs once. The product passes
    // 32 bits, hence int64_t.
    table.Write(record, {id, id * int64_t{7919} % kRows});
    table.AppendRecord(record);
  }
  table.SortItems();
  table.SetIndexFieldNames("Shuffled");
  table.SetFilterText("Shuffled > 0");
  table.SetRecordNo(1);
  for (int expected = 1; expected < kRows; ++expected) {
    const TRecordView row = table.GetCurrentItem()->Record();
    ASSERT_EQ(row.Value(table.FieldDescs().Items(1)).As<int32_t>(), expected);
    ASSERT_EQ(table.GetRecordNo(), 1);
    table.DeleteRecord();
  }
}

}  // namespace
}  // namespace tazmir::test
