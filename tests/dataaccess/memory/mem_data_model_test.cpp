// Random operations on a record set and on a plain vector must give the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "dataaccess/memory/table.h"
#include "runtime/format.h"

namespace tazmir::test {
namespace {

using enum TItemStatus;
using enum TUpdateRecAction;

struct Values {
  int id = 0;
  int qty = 0;
  std::string name;
  std::string notes;

  [[nodiscard]] std::string Text() const { return Format("%d,%d,%s,%s", id, qty, name, notes); }
};

// The model of one record. The rollback is what a revert returns to; the old rollback is what it
// was before an update was applied, kept for RestoreUpdates. The order is the row's place when no
// sort is set.
struct Row {
  Values values;
  int order = 0;
  TItemStatus status = isUnmodified;
  bool applied = false;
  std::optional<Values> rollback;
  std::optional<Values> old_rollback;
};

// Does each random operation to the tables and, by simpler rules, to rows_, after which Check
// compares them. The clone shows the records of table_, so changes made through one view have to
// appear in the other.
class Simulation {
 public:
  explicit Simulation(unsigned seed) : random_(seed) {
    clone_.AssignFromSource(&table_);
    table_.Events.OnApplyRecord = [this](auto, TUpdateRecAction& action, bool) { Answer(action); };
  }

  void Step() {
    // The limits are cumulative: 30 steps in 100 insert, 20 edit, 12 delete and so on.
    const int choice = Below(100);
    if (choice < 30) return Insert();
    if (choice < 50) return Edit();
    if (choice < 62) return Delete();
    if (choice < 66) return Revert();
    if (choice < 71) return Filter();
    if (choice < 76) return Sort();
    if (choice < 82) return Bookmark();
    // The model changes inside Answer, which the table calls for the records it applies.
    if (choice < 88) return table_.ApplyUpdates();
    if (choice < 92) return Commit();
    if (choice < 95) return Restore();
    if (choice < 97) return Cancel();
    if (choice < 98) return void(table_.BuildRecordNoCache());
    // The model has no rule for changes still pending when the mode switches, so they are
    // cancelled first.
    Cancel();
    table_.SetCachedUpdates(!table_.CachedUpdates());
  }

  void Check() {
    if (sorted_) {
      // The negated quantity with the id gives the same order as "Qty DESC, Id".
      std::ranges::sort(rows_, {},
                        [](auto& row) { return std::pair(-row.values.qty, row.values.id); });
    }
    // The clone has stood on its row since the last check.
    if (clone_.GetCurrentItem()) {
      ASSERT_NE(RowOf(clone_), rows_.end());
    }
    const std::vector<Row*> visible = Visible();
    ASSERT_EQ(table_.GetRecordCount(), std::ssize(visible));
    ASSERT_EQ(clone_.GetRecordCount(), std::ssize(visible));

    int number = 0;
    clone_.SetToBegin();
    for (const Row* row : visible) {
      clone_.GetNextRecord({});
      ASSERT_EQ(clone_.GetRecordNo(), ++number);
      ASSERT_EQ(clone_.Current(), row->values.Text());
      ASSERT_EQ(clone_.GetUpdateStatus(), row->status);
    }
    clone_.GetNextRecord({});
    ASSERT_TRUE(clone_.GetEof());
    // The number may be one past the last row, so the next step can begin with the clone on any
    // row or beyond them.
    clone_.SetRecordNo(1 + Below(number + 1));
  }

 private:
  int Below(int limit) { return static_cast<int>(random_() % limit); }
  std::string NewText() { return Format("t%d", Below(1000)); }

  bool IsVisible(const Row& row) const {
    return row.status != isDeleted && row.values.qty >= least_qty_;
  }
  std::vector<Row*> Visible() {
    std::vector<Row*> visible;
    for (Row& row : rows_) {
      if (IsVisible(row)) visible.push_back(&row);
    }
    return visible;
  }
  std::vector<Row>::iterator RowWithId(int id) {
    return std::ranges::find(rows_, id, [](const Row& row) { return row.values.id; });
  }
  std::vector<Row>::iterator RowOf(Table& view) { return RowWithId(std::stoi(view.Current())); }

  // Picks one of the two views, moves it to a random visible row and returns the model's row, or
  // null if none is visible. The pointer holds until rows_ next grows, shrinks or is sorted.
  Row* GoToAnyRow() {
    view_ = Below(2) ? &table_ : &clone_;
    const std::vector<Row*> visible = Visible();
    if (visible.empty()) return nullptr;
    const int index = Below(static_cast<int>(visible.size()));
    view_->SetRecordNo(index + 1);
    EXPECT_EQ(view_->Current(), visible[index]->values.Text());
    return visible[index];
  }

  void Insert() {
    const Row* next = Below(4) == 0 ? nullptr : GoToAnyRow();
    if (!next) view_->SetToEnd();
    const Values values{++last_id_, Below(10), NewText(), NewText()};
    view_->Insert({values.id, values.qty, values.name, values.notes});
    // A new row goes before the current one, or to the end if there is none. Under a sort its
    // place here does not matter, as Check sorts again.
    rows_.insert(next ? RowWithId(next->values.id) : rows_.end(),
                 Row{values, ++last_order_, table_.CachedUpdates() ? isAppended : isUnmodified});
  }

  void Edit() {
    Row* row = GoToAnyRow();
    if (!row) return;
    // A new row that has not been applied stays an insertion however often it is edited. Once
    // applied it becomes an update like any other row.
    if (table_.CachedUpdates() && (row->status != isAppended || row->applied)) {
      // Has to come before the values change, and just for the first edit, so that a revert skips
      // the edits in between.
      if (!row->rollback) row->rollback = row->values;
      row->status = isUpdated;
    }
    row->applied = false;
    // Entries left unset keep their columns as they are; the id is never changed.
    TVariantArray changes(4);
    if (Below(2)) changes[1] = row->values.qty = Below(10);
    if (Below(2)) changes[2] = row->values.name = NewText();
    if (Below(2)) changes[3] = row->values.notes = NewText();
    view_->Edit(changes);
  }

  void Delete() {
    Row* row = GoToAnyRow();
    if (!row) return;
    view_->DeleteRecord();
    // Without cached updates, or for an insertion not yet applied, there is nothing to send later
    // and the row simply goes.
    if (!table_.CachedUpdates() || (row->status == isAppended && !row->applied)) {
      rows_.erase(RowWithId(row->values.id));
    } else {
      *row = {row->rollback.value_or(row->values), row->order, isDeleted};
    }
  }

  // Members not listed take their defaults, which makes the row unmodified and not applied.
  static void Undo(Row& row) { row = {row.rollback.value_or(row.values), row.order}; }

  void Revert() {
    Row* row = GoToAnyRow();
    if (!row) return;
    view_->RevertRecord();
    if (row->status != isAppended) return Undo(*row);
    rows_.erase(RowWithId(row->values.id));
  }

  void Cancel() {
    table_.CancelUpdates();
    // Insertions go even if they were applied, as long as they were not committed.
    std::erase_if(rows_, [](const Row& row) { return row.status == isAppended; });
    for (Row& row : rows_) Undo(row);
  }

  void Answer(TUpdateRecAction& action) {
    // While a record is being applied, table_ stands on it.
    Row& row = *RowOf(table_);
    EXPECT_EQ(table_.Text(table_.NewRecBuf()), row.values.Text());
    EXPECT_EQ(table_.Text(table_.OldRecBuf()), row.rollback.value_or(row.values).Text());
    action = std::array{urApplied, urApplied, urFail, urSkip, urRetry}[Below(5)];
    if (Below(3) == 0) {
      // What the handler writes reaches the row along with the other values, or not at all.
      const int qty = Below(10);
      const std::string name = NewText();
      const std::string notes = NewText();
      table_.Write(table_.NewRecBuf(), {Variant(), qty, name, notes});
      // An inserted row keeps what the handler wrote whatever the answer, an updated one unless
      // the answer is urSkip, and a deleted one not at all.
      if (row.status == isAppended || (row.status == isUpdated && action != urSkip)) {
        row.values = {row.values.id, qty, name, notes};
      }
    }
    // The handler may also revert the very record being applied. The answer then has no effect on
    // the row, hence the returns before the applied mark is set.
    if (Below(12) == 0) {
      table_.RevertRecord();
      if (row.status != isAppended) return Undo(row);
      rows_.erase(RowWithId(row.values.id));
      return;
    }
    row.applied = action == urApplied;
    if (!row.applied || row.status != isUpdated) return;
    // Only the first apply since the last commit or restore saves the old rollback. With a
    // quantity of 3 set to 5, applied, set to 7 and applied again, it stays at 3 while the
    // rollback moves to 5 and then 7.
    if (!row.old_rollback) row.old_rollback = row.rollback;
    row.rollback = row.values;
  }

  void Commit() {
    table_.CommitUpdates();
    std::erase_if(rows_, [](const Row& row) { return row.applied && row.status == isDeleted; });
    for (Row& row : rows_) {
      // An applied row becomes unmodified with its present values as the original ones; rows not
      // applied stay pending.
      if (row.applied) row = {row.values, row.order};
    }
  }

  void Restore() {
    table_.RestoreUpdates();
    for (Row& row : rows_) {
      // Changes count as pending again, against the values from before the first apply. The status
      // stays as it is.
      if (row.old_rollback) row.rollback = std::exchange(row.old_rollback, std::nullopt);
      row.applied = false;
    }
  }

  void Filter() {
    // Gives 0, meaning no filter, at least half the time. The highest value, 10, hides every row,
    // as quantities end at 9.
    least_qty_ = Below(2) * Below(11);
    table_.SetFilterText(least_qty_ == 0 ? "" : Format("Qty >= %d", least_qty_));
  }

  void Sort() {
    sorted_ = !sorted_;
    table_.SetIndexFieldNames(sorted_ ? "Qty DESC, Id" : "");
    if (!sorted_) std::ranges::sort(rows_, {}, &Row::order);
    // Numbers the rows by their present place, so rows inserted in the middle return there after a
    // sort. Rows inserted during a sort have higher numbers and come last when it is dropped.
    for (Row& row : rows_) row.order = ++last_order_;
  }

  void Bookmark() {
    if (marked_id_ != 0) {
      const auto marked = RowWithId(marked_id_);
      // Once the marked row is gone, the bookmark falls back on its record number and is valid if
      // that many rows are visible.
      const bool by_number = marked == rows_.end();
      const bool valid = by_number ? bookmark_.RecNo <= std::ssize(Visible()) : IsVisible(*marked);
      EXPECT_EQ(table_.BookmarkValid(&bookmark_), valid);
      table_.SetToBookmark(&bookmark_);
      if (valid) {
        const Row& expected = by_number ? *Visible()[bookmark_.RecNo - 1] : *marked;
        EXPECT_EQ(table_.Current(), expected.values.Text());
      }
    }
    const Row* row = GoToAnyRow();
    marked_id_ = row ? row->values.id : 0;
    // The bookmark may come from the clone, yet it is used on table_ next time.
    bookmark_ = view_->GetBookmark();
  }

  std::mt19937 random_;
  Table table_{{"Id"}, {"Qty"}, {"Name", dtAnsiStringRef}, {"Notes", dtMemo}};
  // Declared after table_, its source, and so destroyed before it.
  Table clone_;
  Table* view_ = &table_;
  std::vector<Row> rows_;
  int last_id_ = 0;
  int last_order_ = 0;
  int least_qty_ = 0;
  bool sorted_ = false;
  TRecBookmark bookmark_;
  int marked_id_ = 0;
};

TEST(MemData, BehavesLikeAVectorOfRows) {
  for (unsigned seed = 0; seed < 25; ++seed) {
    Simulation simulation(seed);
    for (int step = 0; step < 400; ++step) {
      simulation.Step();
      simulation.Check();
      // An ASSERT inside Check leaves just that function. Without this line the steps would go on
      // with a table and a model that no longer agree.
      ASSERT_FALSE(HasFailure()) << "seed " << seed << ", step " << step;
    }
  }
}

}  // namespace
}  // namespace tazmir::test
