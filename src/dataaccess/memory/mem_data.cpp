/*
 * Holds a table's rows in memory as a linked list of items, with a position, a filter, a sort
 * order and cached updates. An owner and its clones share one SharedRows, so rows, numbers and
 * visibility are common to them, while current_, bof_ and eof_ belong to each view. An edit finds
 * its place through the sorter and its visibility through the filter. With cached updates it is
 * also noted in the cache, from which ApplyUpdates passes it to a handler, CommitUpdates settles
 * what was applied, and CancelUpdates takes it back.
 */
#include "dataaccess/memory/mem_data.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "dataaccess/memory/row_list.h"
#include "dataaccess/memory/update_cache.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "values/blob.h"

namespace tazmir {

using enum TItemStatus;
using enum TUpdateRecAction;
using enum TUpdateRecKind;

namespace {

// Bookmarks carry this id, so one taken before the data was reset no longer matches. The counter
// is raised before it is returned, so the first id is 2.
uint32_t NewDataId() {
  static constinit std::atomic<uint32_t> last_id = 1;
  return ++last_id;
}

TUpdateRecKind KindOf(TItemStatus status) {
  // Without this check an unmodified row would fall through to ukDelete.
  TAZMIR_CHECK(status != isUnmodified);
  if (status == isUpdated) return ukUpdate;
  return status == isAppended ? ukInsert : ukDelete;
}

// Values of heap types go when the string heap is cleared as a whole. Only other complex fields
// make a walk over the rows necessary.
bool HoldsObjects(const TRecordLayout& layout) {
  return std::ranges::any_of(layout.ComplexFields(), [](const TFieldDesc* field) {
    return !IsHeapType(field->DataType());
  });
}

void CommitBlobs(const TRecordLayout& layout, TRecordView record) {
  for (const TFieldDesc* field : layout.ComplexFields()) {
    if (!field->IsBlob()) continue;
    // A slot may hold no blob object.
    if (TBlob* blob = record.Value(*field).Object<TBlob>()) blob->Commit();
  }
}

// Where a record's slots hold objects. Unlike the layout, this outlives the fields.
std::vector<size_t> ObjectOffsets(const TRecordLayout& layout) {
  std::vector<size_t> offsets;
  for (const TFieldDesc* field : layout.ComplexFields()) {
    if (!IsHeapType(field->DataType())) offsets.push_back(field->DataOffset);
  }
  return offsets;
}

}  // namespace

struct TMemData::SharedRows {
  TBlockManager blocks;
  TRowList list;
  TRowFilter filter;
  TRowSorter sorter;
  // The cache is built on the blocks, so they must be declared before it. Destruction then runs
  // the other way and ends the cache first.
  TUpdateCache cache{blocks};
  uint32_t data_id = NewDataId();
  std::vector<TMemData*> views;  // The owner and its clones.
};

// Life cycle

TMemData::TMemData(const TTypeClasses& type_classes) : TData(type_classes) {
  UseRows(std::make_shared<SharedRows>());
}

TMemData::~TMemData() {
  // Closing still uses the shared rows, so the view leaves their list only afterwards.
  CloseQuietly();
  std::erase(rows_->views, this);
}

void TMemData::UseRows(std::shared_ptr<SharedRows> rows) {
  // This is the step that may run out of memory. Coming first, it leaves the view with its old
  // rows if it fails.
  rows->views.push_back(this);
  if (rows_) std::erase(rows_->views, this);
  rows_ = std::move(rows);
  // The old position points to an item of the rows just given up.
  current_ = nullptr;
}

// Follows the chain of sources to its end, so a clone of a clone also reaches the owner that holds
// the settings and callbacks.
const TMemData& TMemData::Owner() const {
  return IsClone() ? static_cast<const TMemData*>(Source())->Owner() : *this;
}

TMemData& TMemData::Owner() { return const_cast<TMemData&>(std::as_const(*this).Owner()); }

void TMemData::ShareInternalData(TData& source) {
  UseRows(CheckedCast<TMemData>(source).rows_);
  SetActive(true);
}

void TMemData::CreateInternalData() {
  auto rows = std::make_shared<SharedRows>();
  // The sort text lives in the shared rows, so it must be copied before UseRows replaces them.
  rows->sorter.IndexFieldNames = IndexFieldNames();
  UseRows(std::move(rows));
}

// There is nothing to copy: the rows and their count are shared, and the position is not.
void TMemData::SyncWithSource() { SyncClones(); }

void TMemData::InitFields() {
  if (IsClone()) return;
  TData::InitFields();
  // The record size is known only after the base class has set up the fields.
  rows_->blocks.SetRecordSize(RecordSize());
  ParseIndexFieldNames();
}

void TMemData::ClearFields() {
  if (IsClone()) return;
  // The filter and the sort columns were parsed against the fields, so they go before the fields
  // do.
  rows_->filter.Clear();
  rows_->sorter.Columns.clear();
  TData::ClearFields();
}

void TMemData::AfterOpen() {
  ParseFilterText();
  if (GetFilterRoot()) FilterUpdated();
  ParseIndexFieldNames();
  if (NeedsSorting()) SortItems();
}

void TMemData::AfterClose() { rows_->filter.Clear(); }

void TMemData::InitData() {
  TData::InitData();
  current_ = nullptr;
  // A clone resets just its own position. The owner empties the shared state and then resets the
  // other views, whose calls end here.
  if (IsClone()) return;
  rows_->cache.Clear(*this);
  rows_->list = {};
  rows_->sorter.ForgetNaturalOrder();
  rows_->data_id = NewDataId();
  for (TMemData* view : rows_->views) {
    if (view != this) view->TMemData::InitData();
  }
}

void TMemData::FreeData() {
  if (!IsClone()) {
    StringHeap().Clear();  // First, so that only objects are left to release one by one.
    rows_->cache.Clear(*this);
    if (HoldsObjects(Layout())) {
      for (TItemHeader* item = GetFirstItem(); item; item = item->Next) {
        // The items lie in the blocks, so their objects must be released before the blocks are
        // freed. InitData then drops the list that still points to them.
        FreeComplexFields(item->Record(), /*with_blobs=*/true);
      }
    }
    rows_->blocks.FreeAllBlocks();
  }
  InitData();
}

// Reading

void TMemData::GetRecord(TRecordView record) {
  if (GetBof() || GetEof()) return;
  // A position that is on no row and at neither end also counts as omitted, so reading it moves to
  // the first visible row.
  if (IsItemOmitted(current_)) return GetNextRecord(record);
  if (record) rows_->blocks.GetRecord(*current_, record);
}

void TMemData::GetNextRecord(TRecordView record) {
  if (GetEof()) return;
  // Without a current row the walk starts at the first one. If no visible row is left, current_
  // becomes null and eof_ is set. An empty record view moves the position without copying
  // anything.
  MoveTo(FirstVisible(current_ ? current_->Next : GetFirstItem(), &TItemHeader::Next));
  eof_ = !current_;
  if (current_ && record) rows_->blocks.GetRecord(*current_, record);
}

void TMemData::GetPriorRecord(TRecordView record) {
  if (GetBof()) return;
  MoveTo(FirstVisible(current_ ? current_->Prior : GetLastItem(), &TItemHeader::Prior));
  bof_ = !current_;
  if (current_ && record) rows_->blocks.GetRecord(*current_, record);
}

// The link is Next or Prior, so one loop serves both directions.
TItemHeader* TMemData::FirstVisible(TItemHeader* from, TItemHeader* TItemHeader::*link) {
  while (from && IsItemOmitted(from)) from = from->*link;
  return from;
}

// Writing. Whatever may raise comes before the row takes over the record.

TItemHeader& TMemData::CurrentItem() const {
  TAZMIR_CHECK(current_);
  return *current_;
}

void TMemData::PutRecord(TRecordView record) {
  TItemHeader& item = CurrentItem();
  // The filter is asked about the new values while the row still holds the old ones.
  const bool visible = Accepts(record, item.Status);
  rows_->blocks.PutRecord(item, record);
  rows_->list.SetVisible(item, visible);
}

void TMemData::PutRecordUnmodified(TRecordView record) {
  rows_->cache.Forget(Owner(), CurrentItem());
  PutRecord(record);
}

void TMemData::AppendRecord(TRecordView record) {
  SetToEnd();
  InsertRecord(record);
}

void TMemData::InsertRecord(TRecordView record) {
  const bool cached = Owner().CachedUpdates();
  // With cached updates the handler for applying hears of the row later, so nothing is announced
  // here.
  if (!cached) Notify(Events.OnInsertRecord, record);

  // Before the first of some rows, the new row goes in front of it. Otherwise it goes before the
  // current row, or at the end if there is none, which is what AppendRecord relies on.
  TItemHeader* next = GetBof() && !GetEof() ? GetFirstItem() : current_;
  next = SortedPlace(record, next ? next->Prior : GetLastItem(), next);
  TItemHeader& item = rows_->blocks.GetFreeItem();
  rows_->list.Insert(item, next);
  // PutRecord writes to the current item, so the new one becomes current before it is filled. If a
  // later step raises, the item is unlinked and returned, and the old position comes back.
  ScopeExit undo([this, &item, was_current = std::exchange(current_, &item)] {
    rows_->cache.Forget(Owner(), item);
    rows_->list.Remove(item);
    rows_->blocks.PutFreeItem(item);
    current_ = was_current;
  });
  InitItem(item);
  // The status must be set before PutRecord, whose filter check depends on it.
  if (cached) rows_->cache.NoteInsert(item);
  PutRecord(record);
  // From here on the row owns the record's values, so it must not be taken out again.
  undo.Dismiss();

  rows_->sorter.NoteNewRow(item);
  CommitBlobs(Layout(), record);
  MoveTo(&item);
  RowsAdded();
  RowsChanged();
}

// A position in no rows is at both ends. Once there are some, it is before them.
void TMemData::RowsAdded() {
  for (TMemData* view : rows_->views) {
    if (view->bof_) view->eof_ = false;
  }
}

void TMemData::UpdateRecord(TRecordView record) {
  TAZMIR_CHECK(current_);
  const bool cached = Owner().CachedUpdates();
  if (!cached) Notify(Events.OnUpdateRecord, record);
  in_post_record_ = false;

  TItemHeader& item = CurrentItem();
  // The place is sought from the row's neighbours, since the row itself still holds its old
  // values.
  TItemHeader* next = SortedPlace(record, item.Prior, item.Next);
  if (cached) {
    // A filter that raises must do so before the change is listed, or it would be applied later.
    (void)Accepts(record, TUpdateCache::IsUnappliedInsert(item) ? isAppended : isUpdated);
    rows_->cache.NoteUpdate(Owner(), item);
  }
  PutRecord(record);
  rows_->list.Move(item, next);
  RowsChanged();
}

void TMemData::PostRecord(TRecordView record) {
  auto& callback = Owner().Callbacks.FilterRecordCallback;
  {
    // The owner is asked only once its edit is over.
    auto withheld = std::exchange(callback, nullptr);
    const ScopeExit restore([&] { callback = std::move(withheld); });
    TData::PostRecord(record);
  }
  // The filter ran without the callback above, so the row is judged again now that the callback is
  // back. Without a callback that first verdict stands.
  if (!callback || !current_) return;
  RefilterItem(*current_);
  RowsChanged();
}

void TMemData::DeleteRecord() {
  // At the last loaded row more rows are fetched first, so that the position can pass to a
  // following row if there is one.
  if (!CurrentItem().Next) Fetch(/*fetch_back=*/false);
  if (Owner().CachedUpdates()) {
    CacheDeletion(CurrentItem());
  } else {
    EnsureRecordFetched(CurrentItem().Record(), nullptr);
    Notify(Events.OnDeleteRecord);
    DeleteItem(CurrentItem());
  }
  RowsChanged();
}

void TMemData::DeleteItem(TItemHeader& item) {
  // Of rows A, B and C, deleting B moves its views to C, and deleting C moves them to B. With no
  // heir the rows are empty, and each view is then at both ends.
  TItemHeader* heir = item.Next ? item.Next : item.Prior;
  for (TMemData* view : rows_->views) {
    if (view->current_ == &item) view->current_ = heir;
    if (!heir) view->bof_ = view->eof_ = true;
  }
  rows_->list.Remove(item);
  rows_->cache.Forget(Owner(), item);
  // The values are released before the item goes back to the free ones, where it may be used
  // again.
  Owner().FreeComplexFields(item.Record(), /*with_blobs=*/true);
  rows_->blocks.PutFreeItem(item);
}

// Fetching

TBlockManager& TMemData::BlockManager() const { return rows_->blocks; }

void TMemData::LinkFetchedItems(TBlockHeader& block, size_t count, bool fetch_back) {
  // The anchor stays the same through the loop, which keeps the block's order: items 1, 2 and 3
  // fetched in front of X give 1, 2, 3, X.
  TItemHeader* next = fetch_back ? GetFirstItem() : nullptr;
  for (size_t i = 0; i < count; ++i) {
    rows_->list.Insert(block.Item(i), next);
    rows_->sorter.NoteNewRow(block.Item(i));
    InitItem(block.Item(i));
  }
  if (count > 0) RowsAdded();
}

void TMemData::NumberNewItems(TBlockHeader& block, size_t count, bool fetch_back) {
  const bool filtered = HasFilter();
  for (size_t i = 0; i < count; ++i) {
    // Rows fetched backwards are taken from last to first, so three items are visited as 2, 1, 0,
    // starting next to the rows already present.
    TItemHeader& item = block.Item(fetch_back ? count - 1 - i : i);
    const bool visible = !filtered || Accepts(item.Record(), item.Status);
    rows_->list.SetVisible(item, visible);
    if (visible) rows_->list.UncountDropped(/*at_start=*/fetch_back);
  }
}

void TMemData::DropItems(bool fetch_back) {
  // The cache refers to items of the list, so it is emptied before they are dropped. The views
  // lose their current row for the same reason.
  rows_->cache.Clear(Owner());
  rows_->list.DropAll(/*count_after=*/fetch_back);
  for (TMemData* view : rows_->views) view->current_ = nullptr;
}

void TMemData::RecalcInternalFields(TItemHeader* first, TItemHeader* last) {
  const TCalcFieldsCallback& calculate = Owner().Callbacks.CalcFieldsCallback;
  if (!calculate || CalcRecordSize() > 0) return;
  for (TItemHeader* item = first ? first : GetFirstItem(); item; item = item->Next) {
    calculate(item->Record(), {});
    // A null `last` never matches, so the loop then runs to the end of the list.
    if (item == last) break;
  }
}

// Position

TItemHeader* TMemData::GetFirstItem() const { return rows_->list.First(); }
TItemHeader* TMemData::GetLastItem() const { return rows_->list.Last(); }
uint32_t TMemData::GetDataId() const { return rows_->data_id; }
int TMemData::GetRecordCount() const { return rows_->list.Count(); }
int TMemData::GetRecordNo() const { return current_ ? rows_->list.NumberOf(*current_) : 0; }
size_t TMemData::BuildRecordNoCache() { return rows_->list.BuildIndex(); }

void TMemData::SetRecordNo(int number) {
  if (!GetFirstItem()) return;
  // Rows are fetched until the number is within reach. If they run out first, the position stays
  // where it was.
  while (number > rows_->list.LastNumber()) {
    if (!Fetch(/*fetch_back=*/false)) return;
  }
  if (TItemHeader* item = rows_->list.Find(number, current_)) MoveTo(item);
}

void TMemData::SetToBegin() {
  current_ = nullptr;
  bof_ = true;
  // In empty rows eof_ keeps its value, so a position that was at both ends remains so.
  if (GetFirstItem()) eof_ = false;
}

void TMemData::SetToEnd() {
  current_ = nullptr;
  eof_ = true;
  if (GetFirstItem()) bof_ = false;
}

bool TMemData::SetCurrentItem(TItemRef item) {
  TItemHeader* found = rows_->blocks.FindItem(item);
  if (found) MoveTo(found);
  return found != nullptr;
}

TRecBookmark TMemData::GetBookmark() const {
  // A record number of -1 says that there was no current row. ApplyUpdates uses this to tell such
  // a position from a row that has since gone.
  return {GetDataId(), TBlockManager::RefOf(current_), current_ ? GetRecordNo() : -1};
}

TItemHeader* TMemData::FindItem(const TRecBookmark& bookmark) const {
  // The id is compared first, because an item reference means nothing in other data.
  return bookmark.DataId == GetDataId() ? rows_->blocks.FindItem(bookmark.Item) : nullptr;
}

void TMemData::SetToBookmark(const TRecBookmark* bookmark) {
  if (TItemHeader* item = bookmark ? FindItem(*bookmark) : nullptr) return MoveTo(item);
  TData::SetToBookmark(bookmark);
}

bool TMemData::BookmarkValid(const TRecBookmark* bookmark) {
  if (!bookmark) return false;
  // A bookmark whose row is still there is valid only if the row is visible. One whose row is not
  // found is judged by its number alone, which must lie between 1 and the record count.
  if (TItemHeader* item = FindItem(*bookmark)) return !IsItemOmitted(item);
  return bookmark->RecNo >= 1 && bookmark->RecNo <= GetRecordCount();
}

int TMemData::CompareBookmarks(const TRecBookmark* a, const TRecBookmark* b) const {
  const TItemHeader* a_item = a ? FindItem(*a) : nullptr;
  const TItemHeader* b_item = b ? FindItem(*b) : nullptr;
  if (a_item && b_item) {
    if (a_item == b_item) return 0;
    const int a_number = rows_->list.NumberOf(*a_item);
    const int b_number = rows_->list.NumberOf(*b_item);
    // A number of 0 gives no order, so the base class decides then.
    if (a_number != 0 && b_number != 0) return a_number < b_number ? -1 : 1;
  }
  return TData::CompareBookmarks(a, b);
}

// Filtering

void TMemData::SetFilterText(std::string_view text) {
  if (IsClone()) return;
  filter_text_ = text;
  // While the data is closed the text is only kept. AfterOpen parses it.
  if (!Active()) return;
  try {
    ParseFilterText();
  } catch (...) {
    FilterUpdated();  // The old expression is gone, so the rows that it hid come back.
    throw;
  }
  FilterUpdated();
}

void TMemData::ParseFilterText() { rows_->filter.Parse(FieldDescs(), filter_text_); }

const TExpressionNode* TMemData::GetFilterRoot() const { return rows_->filter.Root(); }

bool TMemData::HasFilter() const {
  // Cached updates count as a filter, since Accepts then also tests the row's status.
  return Owner().CachedUpdates() || rows_->filter.IsActive(Owner().Callbacks);
}

void TMemData::FilterUpdated() {
  rows_->list.ForgetFilterResults();
  for (TItemHeader* item = GetFirstItem(); item; item = item->Next) RefilterItem(*item);
  eof_ = GetRecordCount() == 0;
  RowsChanged();
}

void TMemData::SetFilterRecord(TRecordView record) {
  // An empty record stands for the current row, if there is one.
  TData::SetFilterRecord(record || !current_ ? record : current_->Record());
}

void TMemData::SetFilterItemTypes(TItemTypes types) {
  if (types == FilterItemTypes()) return;
  TData::SetFilterItemTypes(types);
  if (Active()) FilterUpdated();
}

bool TMemData::IsItemOmitted(TItemHeader* item) {
  if (!item) return true;
  // Without the filter cache the filter is asked at each call. With it, the verdict is stored in
  // the item and worked out when first needed.
  if (NoFilterCache()) return !Accepts(item->Record(), item->Status);
  if (item->FilterResult == TItemFilterState::fsNotChecked) RefilterItem(*item);
  return !TRowList::IsVisible(*item);
}

void TMemData::RefilterItem(TItemHeader& item) {
  rows_->list.SetVisible(item, Accepts(item.Record(), item.Status));
}

bool TMemData::Accepts(TRecordView record, TItemStatus status) {
  TMemData& owner = Owner();
  // The status is tested first, so a row of an unwanted kind never reaches the filter. The owner's
  // settings count, even when a clone asks.
  if (owner.CachedUpdates() && !owner.FilterItemTypes().Contains(status)) return false;
  return rows_->filter.Accepts(owner, owner.Callbacks, record);
}

// Sorting

const std::string& TMemData::IndexFieldNames() const { return rows_->sorter.IndexFieldNames; }
std::span<const TSortColumn> TMemData::SortColumns() const { return rows_->sorter.Columns; }
bool TMemData::NeedsSorting() const { return rows_->sorter.HasWork(); }

void TMemData::SetIndexFieldNames(std::string_view text) {
  if (text == IndexFieldNames()) return;
  rows_->sorter.IndexFieldNames = text;
  // Data that is prepared but not open gets its columns here and is sorted by AfterOpen.
  if (Active() || Prepared()) ParseIndexFieldNames();
  if (Active()) SortItems();
}

void TMemData::ParseIndexFieldNames() {
  rows_->sorter.Columns.clear();
  // Blank text leaves no columns, and SortedPlace then keeps a row where it stands.
  if (Trim(IndexFieldNames()).empty()) return;
  CheckIndexFieldNames();
  ParseSortColumns(
      IndexFieldNames(), FieldDescs(), [this](TSortColumn& column) { InitSortColumn(column); },
      rows_->sorter.Columns);
}

void TMemData::SortItems() {
  rows_->sorter.Sort(Owner(), Owner().Callbacks.CalcFieldsCallback, rows_->list);
  RowsChanged();
}

int TMemData::CompareRecords(TRecordView a, TRecordView b) {
  return rows_->sorter.Compare(Owner(), Owner().Callbacks.CalcFieldsCallback, a, b);
}

// The row before which a record belongs that now stands between `prior` and `next`. It passes no
// row that equals it.
TItemHeader* TMemData::SortedPlace(TRecordView record, TItemHeader* prior, TItemHeader* next) {
  if (SortColumns().empty()) return next;
  // With rows 10, 20 and 30, a record of 15 placed between 20 and 30 steps back over 20, stops at
  // 10, and belongs before 20. At most one of the two loops moves in sorted rows.
  while (prior && CompareRecords(record, prior->Record()) < 0) {
    next = std::exchange(prior, prior->Prior);
  }
  while (next && CompareRecords(record, next->Record()) > 0) next = next->Next;
  return next;
}

void TMemData::Reconsider(TItemHeader& item) {
  // Call this after a row's values have changed in place, as both its position and its visibility
  // may be out of date.
  rows_->list.Move(item, SortedPlace(item.Record(), item.Prior, item.Next));
  RefilterItem(item);
}

// Cached updates

bool TMemData::GetUpdatesPending() const {
  return rows_->cache.HasPending({isUpdated, isAppended, isDeleted});
}
bool TMemData::HasModifiedRecords() const {
  return rows_->cache.HasPending({isUpdated, isDeleted});
}
TItemStatus TMemData::GetUpdateStatus() { return current_ ? current_->Status : isUnmodified; }
TUpdateRecAction TMemData::GetUpdateResult() { return current_ ? current_->UpdateResult : urNone; }

void TMemData::GetOldRecord(TRecordView record) {
  if (current_ && IsItemOmitted(current_)) GetNextRecord({});
  if (!current_) return;
  // A row without a rollback item has no older values, so its present ones are returned.
  rows_->blocks.GetRecord(current_->Rollback ? *current_->Rollback : *current_, record);
}

void TMemData::CacheDeletion(TItemHeader& item) {
  if (item.Status == isDeleted) return;
  // An insert that was never applied has nothing to delete elsewhere, so the row is removed at
  // once.
  if (TUpdateCache::IsUnappliedInsert(item)) return DeleteItem(item);

  // The old values may take the row elsewhere. The position stays where the row was.
  TItemHeader* prior = item.Prior;
  TItemHeader* next = item.Next;
  rows_->cache.NoteDelete(Owner(), item);
  Reconsider(item);
  // An unchanged Next means that the row did not move. If it did, the position goes to the prior
  // row when there were rows on both sides, so that reading on reaches the row that used to
  // follow.
  if (item.Next != next) MoveTo(next && prior ? prior : next ? next : prior);
}

void TMemData::SetApplyBuffers(TRecordView new_record, TRecordView old_record) {
  new_record_ = new_record;
  old_record_ = old_record;
}

void TMemData::ApplyUpdates() { ApplyUpdates({ukUpdate, ukInsert, ukDelete}); }

void TMemData::ApplyUpdates(TUpdateRecKinds kinds) {
  if (!Owner().CachedUpdates() || !Active()) return;
  {
    const std::shared_ptr<SharedRows> rows = rows_;  // A handler may close a clone.
    const TRecordBuffer own_new = AllocRecBuf();
    const TRecordBuffer own_old = AllocRecBuf();
    // Buffers lent for this call are withdrawn before they are destroyed. Those set through
    // SetApplyBuffers stay.
    const ScopeExit take_back([&] {
      if (new_record_ == own_new.View()) new_record_ = {};
      if (old_record_ == own_old.View()) old_record_ = {};
    });
    if (!new_record_) new_record_ = own_new;
    if (!old_record_) old_record_ = own_old;

    TItemHeader* after_failure = nullptr;
    // A failed row takes precedence over the starting one, so that the user is left at the
    // failure. If the data was reset meanwhile, the old position no longer applies.
    const ScopeExit finish([&, start = GetBookmark(), bof = bof_, eof = eof_] {
      in_cache_processing_ = false;
      if (start.DataId != GetDataId()) return;
      if (TItemHeader* item = after_failure ? after_failure : FindItem(start)) return MoveTo(item);
      if (start.RecNo != -1) return;  // The row is gone.
      current_ = nullptr;
      bof_ = bof;
      eof_ = eof;
    });
    in_cache_processing_ = true;

    const auto apply = [&](TItemHeader& item, TUpdateRecAction& action, bool is_last) {
      const TUpdateRecKind kind = KindOf(item.Status);
      // Once a handler has switched this view to other rows, the remaining items are passed over.
      if (rows == rows_ && kinds.Contains(kind)) ApplyItem(item, kind, action, is_last);
    };
    rows->cache.Apply(Owner(), apply, after_failure);
    // This comes while the position is still that of the applying. OnUpdatesApplied follows once
    // it has been restored.
    Notify(Events.OnCacheApplied);
  }
  RowsChanged();
  Notify(Events.OnUpdatesApplied);
}

void TMemData::ApplyItem(TItemHeader& item, TUpdateRecKind kind, TUpdateRecAction& action,
                         bool is_last) {
  // The row is made current for the handler, and the bookmark shows afterwards whether the handler
  // removed it or reset the data.
  MoveTo(&item);
  const TRecBookmark place = GetBookmark();
  const TRecordView values = new_record_;
  rows_->blocks.GetRecord(item.Rollback ? *item.Rollback : item, old_record_);
  rows_->blocks.GetRecord(item, values);

  // The buffer owns its values, so that the handler's writes free nothing that the row uses. A
  // handler that closes the data takes the fields with it; the heap buffers are gone then too.
  Owner().AddRefComplexFields(values, /*create_missing=*/false);
  ScopeExit release([&, object_offsets = ObjectOffsets(Layout())] {
    if (place.DataId == GetDataId()) return Owner().FreeComplexFields(values, /*with_blobs=*/true);
    for (const size_t offset : object_offsets) {
      (void)Ref<TSharedObject>::Adopt(LoadUnaligned<TSharedObject*>(values.data() + offset));
    }
  });
  // Blobs are shared with the row. Where the values do not go to the row, what the handler wrote
  // into them is undone.
  std::vector<Ref<TBlob>> unchanged_blobs;
  for (const TFieldDesc* field : Layout().ComplexFields()) {
    TBlob* blob = field->IsBlob() ? values.Value(*field).Object<TBlob>() : nullptr;
    // A blob that already has rollback enabled is left out, as cancelling it would also undo an
    // earlier pending edit.
    if (blob && !blob->RollbackEnabled()) unchanged_blobs.push_back(Ref<TBlob>::Retain(blob));
  }
  Notify(Events.OnApplyRecord, kind, action, is_last);

  if (place.DataId != GetDataId()) return;
  const bool still_listed = FindItem(place) && rows_->cache.Contains(item);
  // Deletions and skipped updates leave the row as it was. Inserts and other updates take over the
  // values that the handler may have changed.
  if (!still_listed || kind == ukDelete || (kind == ukUpdate && action == urSkip)) {
    for (const Ref<TBlob>& blob : unchanged_blobs) blob->Cancel();
    return;
  }
  // The values now pass to the row, so the buffer must not release them. The row's old values are
  // released before they are overwritten.
  release.Dismiss();
  Owner().FreeComplexFields(item.Record(), /*with_blobs=*/true);
  rows_->blocks.PutRecord(item, values);
  rows_->cache.SplitWrittenBlobs(Owner(), item);
  Reconsider(item);
}

void TMemData::CommitUpdates() {
  if (GetUpdatesPending()) ApplyUpdates();
  in_cache_processing_ = true;
  // Numbering is suspended so that the rows are numbered once at the end, even if a step raises.
  rows_->list.SuspendNumbering();
  const ScopeExit finish([this] {
    in_cache_processing_ = false;
    rows_->list.Renumber();
    RowsChanged();
  });
  for (TItemHeader* item : rows_->cache.Items()) {
    // A row that was not applied stays in the cache with its change.
    if (item->UpdateResult != urApplied) continue;
    if (item->Status == isDeleted) {
      // Until now a row deleted under cached updates was only marked, so this is where it leaves
      // the list.
      DeleteItem(*item);
    } else {
      rows_->cache.Forget(Owner(), *item);
      RefilterItem(*item);
    }
  }
}

void TMemData::RestoreUpdates() { rows_->cache.Restore(Owner()); }

void TMemData::CancelUpdates() {
  if (!rows_->cache.First()) return;
  Notify(Events.OnUpdatesCancelling);
  rows_->list.SuspendNumbering();
  const ScopeExit finish([this] {
    rows_->list.Renumber();
    RowsChanged();
  });
  while (TItemHeader* item = rows_->cache.First()) RevertItem(*item);
}

void TMemData::RevertRecord() {
  if (!current_ || !rows_->cache.Contains(*current_)) return;
  RevertItem(*current_);
  RowsChanged();
}

void TMemData::RevertItem(TItemHeader& item) {
  // An inserted row has no earlier values to return to, so it is removed.
  if (item.Status == isAppended) {
    DeleteItem(item);
  } else {
    // The values are restored while the cache still lists the row. They may sort or filter
    // differently, so the row is placed anew afterwards.
    rows_->cache.RevertValues(Owner(), item);
    rows_->cache.Forget(Owner(), item);
    Reconsider(item);
  }
  Notify(Events.OnRecordReverted);
}

}  // namespace tazmir
