/*
 * Maintains a doubly linked list of rows and the numbers of the visible ones. A row's place among
 * them is RecNo plus offset_, and its number adds dropped_before_ to that. Remove and Move hide a
 * visible row through SetVisible while it is still linked, so that the other numbers close up;
 * Rearrange and DropAll rebuild the numbers with Renumber instead.
 */
#include "dataaccess/memory/row_list.h"

#include <algorithm>
#include <cstdlib>

namespace tazmir {

using enum TItemFilterState;

std::vector<TItemHeader*> TRowList::Items() const {
  std::vector<TItemHeader*> items;
  for (TItemHeader* item = first_; item; item = item->Next) items.push_back(item);
  return items;
}

TItemHeader* TRowList::Find(int number, TItemHeader* hint) const {
  if (number <= dropped_before_ || number > LastNumber()) return nullptr;
  const int place = number - dropped_before_;
  if (!index_.empty()) return index_[place - 1];

  const int to_first = place - 1;
  const int to_last = visible_ - place;
  bool forward = to_first <= to_last;
  TItemHeader* item = forward ? first_ : last_;
  // With 10 rows dropped before and 100 visible, number 95 is place 85: 84 steps from the first
  // row and 15 from the last. A hint at place 80 is only 5 away, so the walk starts there and goes
  // forward.
  if (hint && IsVisible(*hint) && std::abs(PlaceOf(*hint) - place) < std::min(to_first, to_last)) {
    item = hint;
    forward = PlaceOf(*hint) < place;
  }
  while (item && NumberOf(*item) != number) item = forward ? item->Next : item->Prior;
  return item;
}

size_t TRowList::BuildIndex() {
  if (index_.empty()) {
    index_ = Items();
    std::erase_if(index_, [](const TItemHeader* item) { return !IsVisible(*item); });
  }
  return index_.size();
}

void TRowList::Insert(TItemHeader& item, TItemHeader* next) {
  item.FilterResult = fsNotChecked;
  Link(item, next);
}

void TRowList::Remove(TItemHeader& item) {
  SetVisible(item, false);
  Unlink(item);
}

// `next` must not be the row itself, which is unlinked before it is linked again in front of
// `next`.
void TRowList::Move(TItemHeader& item, TItemHeader* next) {
  if (next == item.Next) return;
  const bool visible = IsVisible(item);
  if (visible) SetVisible(item, false);
  Unlink(item);
  Link(item, next);
  if (visible) SetVisible(item, true);
}

// `items` must hold each row once: the old links are overwritten, and a row left out is no longer
// in the list.
void TRowList::Rearrange(std::span<TItemHeader* const> items) {
  first_ = last_ = nullptr;
  for (TItemHeader* item : items) Link(*item, nullptr);
  Renumber();
}

void TRowList::SetVisible(TItemHeader& item, bool visible) {
  if (visible != IsVisible(item)) {
    index_.clear();
    if (!numbering_suspended_) {
      const int place = visible ? FindPlaceOfHidden(item) : PlaceOf(item);
      const int other_rows = visible ? visible_ : visible_ - 1;
      // Both counts leave out the row itself. Hiding place 2 of 10 gives 1 row before and 8 after,
      // so offset_ falls by 1 and the one row before gets 1 added to its RecNo.
      ShiftFollowers(item, place - 1, other_rows - (place - 1), visible ? 1 : -1);
      // Reads offset_ after the shift, which may have changed it.
      item.RecNo = visible ? place - offset_ : 0;
    }
    visible_ += visible ? 1 : -1;
  }
  item.FilterResult = visible ? fsNotOmitted : fsOmitted;
}

// Looks both ways at once, so that a long run of hidden rows on one side costs nothing.
int TRowList::FindPlaceOfHidden(const TItemHeader& item) const {
  for (const TItemHeader *prior = item.Prior, *next = item.Next;;
       prior = prior->Prior, next = next->Next) {
    // No visible row follows, so the place is the last one; visible_ does not count this row yet.
    if (!next) return visible_ + 1;
    if (!prior) return 1;
    if (IsVisible(*prior)) return PlaceOf(*prior) + 1;
    if (IsVisible(*next)) return PlaceOf(*next);
  }
}

// Adds `shift` to the place of each visible row after `item`. If fewer lie before it, all rows are
// shifted through the offset and those are shifted back.
void TRowList::ShiftFollowers(const TItemHeader& item, int rows_before, int rows_after, int shift) {
  const auto add = [&](TItemHeader* TItemHeader::*link, int count, int amount) {
    for (TItemHeader* row = item.*link; count > 0; row = row->*link) {
      if (!IsVisible(*row)) continue;
      row->RecNo += amount;
      --count;
    }
  };
  if (rows_after <= rows_before) {
    add(&TItemHeader::Next, rows_after, shift);
  } else {
    offset_ += shift;
    add(&TItemHeader::Prior, rows_before, -shift);
  }
}

// RecNo keeps its old value, but this class reads it only for visible rows.
void TRowList::ForgetFilterResults() {
  for (TItemHeader* item = first_; item; item = item->Next) item->FilterResult = fsNotChecked;
  index_.clear();
  visible_ = offset_ = 0;
}

void TRowList::Renumber() {
  index_.clear();
  numbering_suspended_ = false;
  visible_ = offset_ = 0;
  for (TItemHeader* item = first_; item; item = item->Next) {
    item->RecNo = IsVisible(*item) ? ++visible_ : 0;
  }
}

// Adds visible_ before Renumber sets it to 0. With 3 rows dropped before and 5 visible, a false
// `count_after` makes dropped_before_ 8, so the first visible row of the next block is number 9.
void TRowList::DropAll(bool count_after) {
  (count_after ? dropped_after_ : dropped_before_) += visible_;
  first_ = last_ = nullptr;
  Renumber();
}

void TRowList::UncountDropped(bool at_start) {
  int& dropped = at_start ? dropped_before_ : dropped_after_;
  if (dropped > 0) --dropped;
}

void TRowList::Link(TItemHeader& item, TItemHeader* next) {
  item.Next = next;
  item.Prior = next ? next->Prior : last_;
  (item.Prior ? item.Prior->Next : first_) = &item;
  (next ? next->Prior : last_) = &item;
}

void TRowList::Unlink(TItemHeader& item) {
  (item.Prior ? item.Prior->Next : first_) = item.Next;
  (item.Next ? item.Next->Prior : last_) = item.Prior;
}

}  // namespace tazmir
