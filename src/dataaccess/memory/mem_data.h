#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "dataaccess/memory/row_filter.h"
#include "dataaccess/memory/row_sorter.h"
#include "dataaccess/record/block_manager.h"
#include "dataaccess/record/data.h"

namespace tazmir {

using TUpdateRecKinds = TEnumSet<TUpdateRecKind>;

// A record set that keeps its rows in memory, where they can be filtered, sorted and changed.
//
// After every operation the visible rows are numbered from 1 to GetRecordCount(). The current row
// may be a hidden one; it then has no number, and GetRecord moves on from it.
//
// A clone has a position and events of its own. The rows, their order, the filter and the cached
// updates are those of its source. When a row goes away, every position on it moves to a neighbour.
//
// To use one by itself: SetAutoInitFields(false), AddField for each column, InitFields(), Open().
class TMemData : public TData {
 public:
  explicit TMemData(const TTypeClasses& type_classes = kStandardTypeClasses);
  ~TMemData() override;

  void InitFields() override;
  void ClearFields() override;

  // Records. Those that change the current row fail a check when there is none.

  void GetRecord(TRecordView record) override;
  void GetNextRecord(TRecordView record) override;
  void GetPriorRecord(TRecordView record) override;
  // Overwrites the row where it stands, and tells no one.
  void PutRecord(TRecordView record) override;
  // The same, and forgets the row's cached change.
  void PutRecordUnmodified(TRecordView record);
  void AppendRecord(TRecordView record) override;
  // Before the current row, or in its sorted place. The new row becomes current.
  void InsertRecord(TRecordView record) override;
  void UpdateRecord(TRecordView record) override;
  void DeleteRecord() override;
  void PostRecord(TRecordView record) override;

  // Position. Bof and Eof count only while there is no current row.

  [[nodiscard]] bool GetBof() const override { return !current_ && bof_; }
  [[nodiscard]] bool GetEof() const override { return !current_ && eof_; }
  [[nodiscard]] int GetRecordCount() const override;
  [[nodiscard]] int GetRecordNo() const override;
  // Fetches as far as that row. If there is none, the position stays.
  void SetRecordNo(int number) override;
  // Lets SetRecordNo jump instead of walk, until a row changes. Returns the number of rows.
  size_t BuildRecordNoCache();
  void SetToBegin() override;
  void SetToEnd() override;

  // A bookmark whose row is gone stands for its record number.
  [[nodiscard]] TRecBookmark GetBookmark() const override;
  void SetToBookmark(const TRecBookmark* bookmark) override;
  [[nodiscard]] bool BookmarkValid(const TRecBookmark* bookmark) override;
  [[nodiscard]] int CompareBookmarks(const TRecBookmark* a, const TRecBookmark* b) const override;

  // The rows themselves, hidden ones included. To remember one, keep TBlockManager::RefOf(item).
  [[nodiscard]] TItemHeader* GetCurrentItem() const { return current_; }
  [[nodiscard]] TItemHeader* GetFirstItem() const;
  [[nodiscard]] TItemHeader* GetLastItem() const;
  // Refuses a row that is gone.
  bool SetCurrentItem(TItemRef item);
  // Differs from one opening to the next, and from that of every other record set.
  [[nodiscard]] uint32_t GetDataId() const;

  // Filtering. A clone ignores SetFilterText, and closed data parses the text when it opens.

  [[nodiscard]] const std::string& GetFilterText() const { return filter_text_; }
  void SetFilterText(std::string_view text);
  [[nodiscard]] const TExpressionNode* GetFilterRoot() const;
  [[nodiscard]] bool HasFilter() const override;
  // Tests every row again.
  void FilterUpdated() override;
  // An empty view stands for the current row.
  void SetFilterRecord(TRecordView record) override;
  // No row counts as an omitted one.
  [[nodiscard]] bool IsItemOmitted(TItemHeader* item);

  // Call FilterUpdated() after changing one while there are rows.
  TRowCallbacks Callbacks;

  // Sorting; see ParseSortColumns for the text. Without one, the rows have the order that they had
  // before the first sort, and those added since come last.

  [[nodiscard]] const std::string& IndexFieldNames() const;
  void SetIndexFieldNames(std::string_view text);
  [[nodiscard]] std::span<const TSortColumn> SortColumns() const;
  virtual void SortItems();
  [[nodiscard]] int CompareRecords(TRecordView a, TRecordView b);

  // Cached updates.

  void SetFilterItemTypes(TItemTypes types) override;
  [[nodiscard]] bool GetUpdatesPending() const override;
  [[nodiscard]] bool HasModifiedRecords() const override;
  [[nodiscard]] TItemStatus GetUpdateStatus() override;
  [[nodiscard]] TUpdateRecAction GetUpdateResult() override;
  // The current row as it was before its cached change.
  void GetOldRecord(TRecordView record) override;

  // Offers each changed row to Events.OnApplyRecord, in the order of their first changes. The row
  // is current meanwhile. A change of a kind that is not asked for counts as failed.
  void ApplyUpdates() override;
  void ApplyUpdates(TUpdateRecKinds kinds);
  // What the handler reads. What it writes to the first goes to the row. Unless the caller lends
  // buffers, they last only as long as ApplyUpdates.
  [[nodiscard]] TRecordView NewRecBuf() const { return new_record_; }
  [[nodiscard]] TRecordView OldRecBuf() const { return old_record_; }
  void SetApplyBuffers(TRecordView new_record, TRecordView old_record) override;
  [[nodiscard]] bool InCacheProcessing() const { return in_cache_processing_; }

  // Applies what is pending, and forgets the changes that are applied.
  void CommitUpdates() override;
  // Makes the applied changes pending again.
  void RestoreUpdates() override;
  // Put back all rows, or the current one.
  void CancelUpdates() override;
  void RevertRecord() override;

 protected:
  void InitData() override;
  void FreeData() override;
  // Applies the filter text and IndexFieldNames. A reopen that bypasses Open() ends with it too.
  void AfterOpen() override;
  void AfterClose() override;
  void ShareInternalData(TData& source) override;
  void CreateInternalData() override;
  void SyncWithSource() override;

  // Brings in another block of rows, and tells whether any came.
  virtual bool Fetch(bool /*fetch_back*/) { return false; }
  // Called for each row that joins the list.
  virtual void InitItem(TItemHeader& /*item*/) {}
  // Removes and releases a row. The count, the numbers, the cache and all positions follow.
  virtual void DeleteItem(TItemHeader& item);

  // Called before a text that names columns is parsed, and for each column before its modifiers.
  virtual void CheckIndexFieldNames() {}
  virtual void InitSortColumn(TSortColumn& /*column*/) {}
  // Whether SortItems has a sort to apply or one to undo.
  [[nodiscard]] bool NeedsSorting() const;

  // For a descendant that fetches. It fills a block, calls UseItems and LinkFetchedItems, finishes
  // the values, and calls NumberNewItems. It never writes a row's links, RecNo or FilterResult.

  [[nodiscard]] TBlockManager& BlockManager() const;
  // Adds the first `count` rows of the block, in their order, to the end or the start of the list.
  void LinkFetchedItems(TBlockHeader& block, size_t count, bool fetch_back);
  // Filters, numbers and counts those rows. One that was dropped earlier is not counted again.
  void NumberNewItems(TBlockHeader& block, size_t count, bool fetch_back);
  // Empties the list before its block is reused; releasing the values is left to the caller. The
  // rows stay in the count, before those that follow, or with `fetch_back` behind them. All
  // positions lose their row.
  void DropItems(bool fetch_back);
  // Lets the callback compute the internally calculated fields. Null means that end of the list.
  void RecalcInternalFields(TItemHeader* first, TItemHeader* last);
  // Tests a row again after its record was written directly.
  void RefilterItem(TItemHeader& item);

  // Makes a row current, or none. Both leave Bof and Eof off.
  void MoveTo(TItemHeader* item) {
    current_ = item;
    bof_ = eof_ = false;
  }

 private:
  struct SharedRows;

  // The source of all sources: it owns the values, and its settings hold.
  [[nodiscard]] const TMemData& Owner() const;
  [[nodiscard]] TMemData& Owner();
  void UseRows(std::shared_ptr<SharedRows> rows);
  void RowsAdded();
  void RowsChanged() { Owner().SyncClones(); }

  [[nodiscard]] TItemHeader& CurrentItem() const;
  [[nodiscard]] TItemHeader* FindItem(const TRecBookmark& bookmark) const;
  [[nodiscard]] TItemHeader* FirstVisible(TItemHeader* from, TItemHeader* TItemHeader::*link);

  void ParseFilterText();
  [[nodiscard]] bool Accepts(TRecordView record, TItemStatus status);

  void ParseIndexFieldNames();
  [[nodiscard]] TItemHeader* SortedPlace(TRecordView record, TItemHeader* prior, TItemHeader* next);
  // Filters and sorts a row whose values or status have changed.
  void Reconsider(TItemHeader& item);

  void CacheDeletion(TItemHeader& item);
  void ApplyItem(TItemHeader& item, TUpdateRecKind kind, TUpdateRecAction& action, bool is_last);
  void RevertItem(TItemHeader& item);

  std::shared_ptr<SharedRows> rows_;
  TItemHeader* current_ = nullptr;
  std::string filter_text_;
  TRecordView new_record_;
  TRecordView old_record_;
  bool in_cache_processing_ = false;
};

}  // namespace tazmir
