/*
 * Checks cached updates: edits are held back as pending, offered row by row to OnApplyRecord, and
 * then committed, cancelled or reverted according to the answers. The fixture prepares four
 * pending edits; Apply feeds scripted answers to the handler and records the old and new values it
 * saw, and Results reads the outcome stored on each item. The later tests let the handler raise,
 * write values, revert rows or close the table in the middle of a run.
 */
#include <gtest/gtest.h>

#include "dataaccess/memory/table.h"

namespace tazmir::test {
namespace {

using enum TUpdateRecAction;
using enum TUpdateRecKind;

// The rows a, b, c and d have become A, B, C and D.
class CachedUpdates : public testing::Test {
 protected:
  CachedUpdates() {
    // The rows are added before caching starts, so they count as settled and only the four edits
    // are pending. The loop leaves D current, which later tests rely on.
    table_.AppendEach({"a", "b", "c", "d"});
    table_.SetCachedUpdates(true);
    for (int i = 0; i < 4; ++i) {
      table_.SetRecordNo(i + 1);
      table_.Edit({std::string(1, static_cast<char>('A' + i))});
    }
  }

  // Gives the answers in turn, and returns what the handler saw: "aA" for a row, "!" for the last.
  std::string Apply(std::vector<TUpdateRecAction> answers,
                    TUpdateRecKinds kinds = {ukUpdate, ukInsert, ukDelete}) {
    std::string seen;
    size_t calls = 0;
    table_.Events.OnApplyRecord = [&](TUpdateRecKind, TUpdateRecAction& action, bool is_last) {
      seen += table_.Text(table_.OldRecBuf()) + table_.Text(table_.NewRecBuf());
      seen += is_last ? "!" : " ";
      // Throws std::out_of_range when the handler is called more often than there are answers; one
      // test uses this as a handler that raises.
      action = answers.at(calls++);
    };
    table_.ApplyUpdates(kinds);
    table_.Events.OnApplyRecord = nullptr;
    return seen;
  }

  std::vector<TUpdateRecAction> Results() {
    std::vector<TUpdateRecAction> results;
    for (auto* item = table_.GetFirstItem(); item; item = item->Next) {
      results.push_back(item->UpdateResult);
    }
    return results;
  }

  Table table_{{"Name", dtAnsiStringRef}};
};

TEST_F(CachedUpdates, ASuspendedRunSharesTheNextAnswer) {
  EXPECT_EQ(Apply({urFail, urApplied, urSkip, urFail}), "aA bB cC dD!");
  // b was applied and is not offered again. Retry on c goes back to the start of the suspended
  // run, so a is asked again too, and the Fail for c then also counts for a.
  EXPECT_EQ(Apply({urSuspended, urRetry, urSuspended, urFail, urSuspended}), "aA cC aA cC dD!");
  EXPECT_EQ(Results(), (std::vector{urFail, urApplied, urFail, urSuspended}));

  Apply({urSuspended, urApplied, urFail});
  EXPECT_EQ(Results(), (std::vector{urApplied, urApplied, urApplied, urFail}));
  table_.CancelUpdates();
  EXPECT_EQ(table_.Rows(), "A B C d");
}

TEST_F(CachedUpdates, OnlyTheKindsAskedForAreOffered) {
  table_.DeleteRecord();
  table_.Append({"e"});
  EXPECT_EQ(Apply({urApplied, urApplied, urApplied}, {ukUpdate}), "aA bB cC!");
  // d and e were not offered, yet they end as urFail, and c was already reported as the last row.
  EXPECT_EQ(Results(), (std::vector{urApplied, urApplied, urApplied, urFail, urFail}));
  EXPECT_EQ(table_.Current(), "e");
  EXPECT_TRUE(table_.HasModifiedRecords());

  // A deleted row shows its first value as both old and new. Afterwards only the insert of e is
  // left, which counts as pending but not as modified.
  EXPECT_EQ(Apply({urApplied}, {ukDelete}), "dd!");
  EXPECT_FALSE(table_.HasModifiedRecords());
  EXPECT_TRUE(table_.GetUpdatesPending());
  table_.SetFilterItemTypes({TItemStatus::isDeleted, TItemStatus::isAppended});
  EXPECT_EQ(table_.Rows(), "d e");
}

TEST_F(CachedUpdates, AHandlerThatRaisesLeavesTheNextRowCurrent) {
  EXPECT_THROW(Apply({urApplied}), std::out_of_range);
  // The row whose handler raised is marked as failed, and the rows after it were never reached.
  EXPECT_EQ(Results(), (std::vector{urApplied, urFail, urNone, urNone}));
  EXPECT_FALSE(table_.InCacheProcessing());
  EXPECT_EQ(table_.Current(), "C");
  const TRecordBuffer old = table_.AllocRecBuf();
  table_.GetOldRecord(old);
  EXPECT_EQ(table_.Text(old), "c");
}

TEST_F(CachedUpdates, AHandlerMayWriteValuesAndRevertRows) {
  table_.Append({"E"});
  table_.SetIndexFieldNames("Name");
  table_.Events.OnApplyRecord = [&](TUpdateRecKind, TUpdateRecAction& action, bool) {
    const std::string name = table_.Current();
    table_.Write(table_.NewRecBuf(), {"z" + name});
    action = name == "B" ? urSkip : urApplied;
    if (name == "C" || name == "E") table_.RevertRecord();
  };
  table_.CommitUpdates();
  // B was skipped and keeps its own value, still pending, until caching ends and it falls back to
  // b. Reverting turns C into c and removes E, which was an insert.
  EXPECT_EQ(table_.Rows(), "B c zA zD");
  table_.SetCachedUpdates(false);
  EXPECT_EQ(table_.Rows(), "b c zA zD");
}

TEST_F(CachedUpdates, AHandlerMayCloseTheData) {
  int calls = 0;
  table_.Events.OnApplyRecord = [&](auto&&...) {
    ++calls;
    table_.Close();
  };
  table_.ApplyUpdates();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(table_.GetUpdatesPending());
}

TEST_F(CachedUpdates, PutRecordUnmodifiedKeepsTheNewValues) {
  const TRecordBuffer record = table_.AllocRecBuf();
  table_.GetRecord(record);
  // D becomes the settled value of its row, so the cancel has only three rows left to revert.
  table_.PutRecordUnmodified(record);
  int reverted = 0;
  table_.Events.OnRecordReverted = [&] { ++reverted; };
  table_.CancelUpdates();
  EXPECT_EQ(table_.Rows(), "a b c D");
  EXPECT_EQ(reverted, 3);
}

// A handler's write into a blob of NewRecBuf reaches the row only with the other values, and a
// cancel still finds the first value.
TEST(CachedObjects, AHandlersBlobWriteFollowsItsAnswer) {
  struct Case {
    bool deletes;
    TUpdateRecAction answer;
    std::string_view applied;
    std::string_view cancelled;
  };
  // Skip keeps the written blob out of the row. Fail lets it in, but a cancel restores both first
  // values. An applied update survives the cancel, whereas an applied delete is taken back.
  for (const Case& c :
       {Case{false, urSkip, "2,old", "1,old"}, Case{false, urFail, "2,new", "1,old"},
        Case{false, urApplied, "2,new", "2,new"}, Case{true, urApplied, "", "1,old"}}) {
    SCOPED_TRACE(c.applied);
    Table table{{"Id"}, {"Notes", dtMemo}};
    table.Append({1, "old"});
    table.SetCachedUpdates(true);
    table.Edit({2});
    if (c.deletes) table.DeleteRecord();
    table.Events.OnApplyRecord = [&](TUpdateRecKind, TUpdateRecAction& action, bool) {
      table.Write(table.NewRecBuf(), {Variant(), "new"});
      action = c.answer;
    };
    table.ApplyUpdates();
    EXPECT_EQ(table.Rows(), c.applied);
    table.CancelUpdates();
    EXPECT_EQ(table.Rows(), c.cancelled);
  }
}

TEST(CachedObjects, AHandlerThatClosesTheDataLeavesNoObjectBehind) {
  Table table{{"Id"}, {"Notes", dtMemo}, {"Any", dtVariant}};
  table.Append({1, "old", 5});
  table.SetCachedUpdates(true);
  table.Edit({2});
  // The close comes while the run still has old and new values of the memo and variant columns in
  // use.
  table.Events.OnApplyRecord = [&](auto&&...) { table.Close(); };
  table.ApplyUpdates();
  EXPECT_FALSE(table.Active());
}

}  // namespace
}  // namespace tazmir::test
