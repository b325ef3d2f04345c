/*
 * Drives an in-memory record set through Table: moving, editing, filtering, sorting, bookmarks,
 * clones and rows that arrive in blocks. The tests write rows as variants and read them back as
 * text, counts and record numbers. Which row is current matters throughout, since edits and
 * deletes work on it. Fetcher supplies nine numbers of its own, so that fetching, dropping and
 * reopening can be checked against known totals.
 */
#include <gtest/gtest.h>

#include "dataaccess/memory/table.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

TEST(MemData, NavigatesBetweenItsEnds) {
  Table table{{"Id"}};
  table.SetToBegin();
  table.SetRecordNo(1);
  EXPECT_TRUE(table.GetBof() && table.GetEof());
  EXPECT_THROW(table.DeleteRecord(), EAssertionFailed);
  EXPECT_THROW(table.UpdateRecord(table.AllocRecBuf()), EAssertionFailed);

  table.AppendEach({1, 2, 3});
  table.SetToBegin();
  table.Insert({0});
  table.SetFilterText("Id <> 2");
  table.SetToEnd();
  const TRecordBuffer record = table.AllocRecBuf();
  std::string seen;
  // Walking back from the end gives 3, 1 and 0, because the filter hides 2. The loop stops before
  // the first row, where the record number is 0.
  for (table.GetPriorRecord(record); !table.GetBof(); table.GetPriorRecord(record)) {
    seen += table.Text(record);
  }
  EXPECT_EQ(seen, "310");
  EXPECT_EQ(table.GetRecordNo(), 0);

  table.SetFilterText("");
  table.SetRecordNo(2);
  // There are four rows, so number 5 is ignored and row 1 stays current. Each delete then moves on
  // to the next row, and after 3, the last one, back to 0.
  table.SetRecordNo(5);
  for (const char* current : {"1", "2", "3", "0"}) {
    EXPECT_EQ(table.Current(), current);
    table.DeleteRecord();
  }
  EXPECT_TRUE(table.GetBof() && table.GetEof());
}

TEST(MemData, RemembersRowsSafely) {
  Table table{{"Id"}};
  table.AppendEach({1, 2});
  const TRecBookmark second = table.GetBookmark();
  table.SetRecordNo(1);
  const TRecBookmark first = table.GetBookmark();
  EXPECT_EQ(table.CompareBookmarks(&first, &second), -1);
  EXPECT_EQ(table.CompareBookmarks(nullptr, &second), 1);
  table.SetIndexFieldNames("Id DESC");
  EXPECT_EQ(table.CompareBookmarks(&first, &second), 1);

  table.DeleteRecord();
  table.Append({3});  // In the place that row 1 had.
  EXPECT_FALSE(table.SetCurrentItem(first.Item));
  EXPECT_TRUE(table.SetCurrentItem(second.Item));

  table.Close();
  EXPECT_FALSE(table.SetCurrentItem(second.Item));
  table.Open();
  table.AppendEach({7, 8, 9});
  table.SetToBookmark(&second);
  EXPECT_EQ(table.Current(), "8");
}

TEST(MemData, AFailedChangeLeavesTheRowsAlone) {
  Table table{{"Name", dtAnsiStringRef}};
  table.AppendEach({"1", "2"});
  table.SetFilterText("Name > 0");
  // The filter compares the text with a number, which raises once the new value is in question, so
  // the change has to be undone on the way out.
  EXPECT_THROW(table.Insert({"no number"}), EVariantError);
  EXPECT_THROW(table.Edit({"no number"}), EVariantError);
  table.SetCachedUpdates(true);
  EXPECT_THROW(table.Insert({"no number"}), EVariantError);
  EXPECT_THROW(table.Edit({"no number"}), EVariantError);
  EXPECT_FALSE(table.GetUpdatesPending());
  table.SetCachedUpdates(false);

  const auto refuse = [](auto...) { throw EAbort(); };
  table.Events = {.OnInsertRecord = refuse, .OnUpdateRecord = refuse, .OnDeleteRecord = refuse};
  EXPECT_THROW(table.Insert({"3"}), EAbort);
  EXPECT_THROW(table.Edit({"3"}), EAbort);
  EXPECT_THROW(table.DeleteRecord(), EAbort);
  EXPECT_EQ(table.Rows(), "1 2");
  EXPECT_EQ(table.GetRecordCount(), 2);
  EXPECT_EQ(table.GetRecordNo(), 2);
}

TEST(MemData, AsksTheRecordCallbackOnlyAfterAPost) {
  Table table{{"Id"}};
  table.AppendEach({1, 2});
  bool posting = false;
  table.Events.OnUpdateRecord = [&](TRecordView) {
    // The callback is set before the edit, yet this event must find it empty. It is back after the
    // post, when it hides the row that became 0.
    posting = table.InPostRecord() && !table.Callbacks.FilterRecordCallback;
  };
  table.Callbacks.FilterRecordCallback = [&](TRecordView row) { return table.Text(row) != "0"; };
  table.Edit({0});
  EXPECT_TRUE(posting);
  EXPECT_EQ(table.GetRecordCount(), 1);

  table.Callbacks = {};
  EXPECT_EQ(table.Rows(), "1");
  table.DisableFilterCache();
  EXPECT_EQ(table.Rows(), "1 0");
}

TEST(MemData, FiltersAndSortsByCalculatedFields) {
  Table table{{"Id"}, {"Rest", dtInt32, TFieldDescKind::fdkCalculated}};
  table.AppendEach({3, 2, 1, 4});
  table.SetIndexFieldNames("Rest");
  table.SetFilterText("Rest IS NULL");
  EXPECT_EQ(table.Rows(), "3 2 1 4");

  table.Callbacks.CalcFieldsCallback = [&](TRecordView dest, TRecordView source) {
    // Text gives stored fields only, here Id, and the empty variant leaves Id alone. For 3, 2, 1,
    // 4 Rest becomes 0, 2, 1, 1, and the equal rows 1 and 4 keep their order.
    table.Write(dest, {Variant(), std::stoi(table.Text(source)) % 3});
  };
  table.SortItems();
  table.SetFilterText("Rest > 0");
  EXPECT_EQ(table.Rows(), "1 4 2");
}

TEST(MemData, ClonesFollowTheirSource) {
  Table table{{"Name", dtAnsiStringRef}};
  Table clone;
  clone.AssignFromSource(&table);
  table.AppendEach({"a", "b"});
  clone.GetNextRecord({});
  EXPECT_EQ(clone.Current(), "a");
  clone.SetFilterText("Name = 'b'");
  EXPECT_EQ(clone.GetFilterText(), "");
  clone.DeleteRecord();
  EXPECT_EQ(table.Rows(), "b");

  Table taker;
  table.HandOverData(taker);
  table.Close();
  EXPECT_EQ(clone.Current(), "b");
  clone.Events.OnSourceClose = [] {};
  taker.Close();
  EXPECT_TRUE(clone.Active() && clone.GetBof() && clone.GetEof());
  EXPECT_EQ(clone.GetRecordCount(), 0);
}

// Has the numbers 1 to 9, and fetches them in threes.
class Fetcher : public Table {
 public:
  // The base constructor opens the table before this class's overrides take effect, so a new
  // Fetcher is open but has no rows until Fetch is called.
  Fetcher() : Table{{"Id"}} {}

  bool Fetch(bool fetch_back) override {
    const int first = first_ + (fetch_back ? -3 : 3);
    // At either end first_ stays as it is, so a fetch the other way goes on from the right block:
    // 7 + 3 = 10 is refused.
    if (first < 1 || first > 9) return false;
    first_ = first;
    if (drops_rows && block_) {
      DropItems(fetch_back);
      BlockManager().FreeBlock(*block_);
    }
    block_ = &BlockManager().AllocBlock(3);
    for (int i = 0; i < 3; ++i) Write(block_->Item(i).Record(), {first + i});
    BlockManager().UseItems(*block_, 3);
    LinkFetchedItems(*block_, 3, fetch_back);
    NumberNewItems(*block_, 3, fetch_back);
    return true;
  }

  bool drops_rows = false;

 private:
  void AfterOpen() override {
    first_ = -2;
    while (Fetch(false)) continue;
    Table::AfterOpen();
  }

  // Three below the first number, so the first fetch forward starts at 1.
  int first_ = -2;
  TBlockHeader* block_ = nullptr;
};

TEST(MemData, CountsDroppedRowsOnce) {
  Fetcher table;
  table.drops_rows = true;
  table.SetFilterText("Id <> 2");
  table.Fetch(false);
  // Only 1 to 3 are loaded so far; reaching number 7 fetches on and drops older blocks. With 2
  // hidden the seventh row is 8, and the count of 8 includes rows no longer in memory.
  table.SetRecordNo(7);
  EXPECT_EQ(table.Current(), "8");
  EXPECT_EQ(table.GetRecordCount(), 8);

  table.Fetch(/*fetch_back=*/true);
  table.SetRecordNo(3);
  EXPECT_EQ(table.Current(), "4");
  table.SetRecordNo(8);
  EXPECT_EQ(table.Current(), "9");
  EXPECT_EQ(table.GetRecordCount(), 8);
}

TEST(MemData, OpensWithTheFilterAndTheSortApplied) {
  Fetcher table;
  table.Close();
  table.SetIndexFieldNames("Id DESC");
  table.SetFilterText("Id >");
  EXPECT_RAISES(table.Open(), Exception, "Illegal filter expression");
  EXPECT_FALSE(table.Active());

  table.SetFilterText("Id > 6");
  table.Open();
  EXPECT_EQ(table.Rows(), "9 8 7");
  table.Reopen();
  EXPECT_EQ(table.Rows(), "9 8 7");
  EXPECT_EQ(table.GetRecordCount(), 3);

  // On an open table a bad filter raises at once, and the previous one is gone too: all nine rows
  // count again.
  EXPECT_RAISES(table.SetFilterText("No > 1"), Exception, "Field No not found");
  EXPECT_EQ(table.GetRecordCount(), 9);
}

}  // namespace
}  // namespace tazmir::test
