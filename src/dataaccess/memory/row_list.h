#pragma once

#include <span>
#include <vector>

#include "dataaccess/record/row.h"

namespace tazmir {

// Keeps rows in their order and numbers the visible ones. It owns no memory of theirs.
//
// A row is visible when its FilterResult is fsNotOmitted, which only this class writes. A row's
// RecNo is relative to an offset, so a change renumbers the shorter side of the list and shifts the
// other at no cost.
class TRowList {
 public:
  [[nodiscard]] TItemHeader* First() const { return first_; }
  [[nodiscard]] TItemHeader* Last() const { return last_; }
  [[nodiscard]] std::vector<TItemHeader*> Items() const;

  [[nodiscard]] static bool IsVisible(const TItemHeader& item) {
    return item.FilterResult == TItemFilterState::fsNotOmitted;
  }

  // The visible rows, dropped ones included.
  [[nodiscard]] int Count() const { return LastNumber() + dropped_after_; }
  // The highest number of a row that is here or was dropped before these.
  [[nodiscard]] int LastNumber() const { return dropped_before_ + visible_; }
  // 0 for a hidden row.
  [[nodiscard]] int NumberOf(const TItemHeader& item) const {
    return IsVisible(item) ? dropped_before_ + PlaceOf(item) : 0;
  }

  // The row with that number, or null. It walks from the nearest of `hint` and the two ends, unless
  // there is an index, which lasts until the next change.
  [[nodiscard]] TItemHeader* Find(int number, TItemHeader* hint) const;
  size_t BuildIndex();

  // A null `next` is the end. A new row is not yet checked, and so not visible.
  void Insert(TItemHeader& item, TItemHeader* next);
  void Remove(TItemHeader& item);
  void Move(TItemHeader& item, TItemHeader* next);
  // Puts all rows in a new order.
  void Rearrange(std::span<TItemHeader* const> items);

  void SetVisible(TItemHeader& item, bool visible);
  void ForgetFilterResults();

  // For many changes in a row: from the first call to the second, the numbers are stale.
  void SuspendNumbering() { numbering_suspended_ = true; }
  void Renumber();

  // Forgets the rows but goes on counting them, before or after those that come next.
  void DropAll(bool count_after);
  // A dropped row has come back, at the start or at the end.
  void UncountDropped(bool at_start);

 private:
  // From 1, among the visible rows that are here.
  [[nodiscard]] int PlaceOf(const TItemHeader& item) const { return item.RecNo + offset_; }
  [[nodiscard]] int FindPlaceOfHidden(const TItemHeader& item) const;
  void ShiftFollowers(const TItemHeader& item, int rows_before, int rows_after, int shift);
  void Link(TItemHeader& item, TItemHeader* next);
  void Unlink(TItemHeader& item);

  TItemHeader* first_ = nullptr;
  TItemHeader* last_ = nullptr;
  int visible_ = 0;
  int offset_ = 0;
  int dropped_before_ = 0;
  int dropped_after_ = 0;
  bool numbering_suspended_ = false;
  std::vector<TItemHeader*> index_;  // Empty, or all visible rows.
};

}  // namespace tazmir
