#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "dataaccess/record/record_fields.h"
#include "dataaccess/record/row.h"

namespace tazmir {

// What the owner of a record set may ask to be told. An unset handler is skipped.
struct TDataEvents {
  std::function<void()> OnFieldDescsCreated;  // Before the names are made unique.
  std::function<void()> OnFieldsChanged;
  std::function<void()> OnSourceClose;  // On a clone, which then stays open and has no rows.

  // Before a row changes outside cached updates; raising prevents the change.
  std::function<void(TRecordView)> OnInsertRecord;
  std::function<void(TRecordView)> OnUpdateRecord;
  std::function<void()> OnDeleteRecord;

  std::function<void(TUpdateRecKind, TUpdateRecAction&, bool last_of_kind)> OnApplyRecord;
  std::function<void()> OnCacheApplied;
  std::function<void()> OnUpdatesApplied;
  std::function<void()> OnUpdatesCancelling;
  std::function<void()> OnRecordReverted;
};

// Calls a handler if it is set: Notify(Events.OnInsertRecord, record).
template <class Handler, class... Args>
void Notify(const Handler& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}

// The base of all record sets: their states, their field list, their clones and the ownership of
// what records point at. A descendant supplies the rows.
//
// A clone shows the rows of its source and shares its fields and its heap. What it appends or
// edits belongs to the source. A source and its clones are used by one thread at a time.
//
// The most derived destructor must call CloseQuietly(), since ~TData cannot reach its hooks.
class TData : public TRecordFields {
 public:
  ~TData() override;

  // States. An Open that fails leaves the data closed, and so does a Close that fails. Fields that
  // were described while prepared outlive Close; those of open data outlive UnPrepare.

  [[nodiscard]] bool Active() const { return active_; }
  [[nodiscard]] bool Prepared() const { return prepared_; }
  virtual void Prepare();
  virtual void UnPrepare();
  void Open();
  void Close();
  [[nodiscard]] virtual bool IsFullReopen() const { return true; }
  virtual void Reopen();

  // Fields.

  // When off, the caller adds the descriptors and they stay until ClearFields().
  [[nodiscard]] bool AutoInitFields() const { return auto_init_fields_; }
  void SetAutoInitFields(bool value) { auto_init_fields_ = value; }

  // A descriptor of this record set's class, not yet added to FieldDescs().
  [[nodiscard]] virtual std::unique_ptr<TFieldDesc> CreateFieldDesc() const;
  // Adds one; TFieldDesc::Describe sets its type and sizes.
  TFieldDesc& AddField(std::string_view name, TDataType type, size_t length = 0);
  // Adds the children of a structured field, at most kMaxArrayItems for each array.
  void InitObjectFields(const TObjectType& type, const TFieldDesc* parent);
  static constexpr size_t kMaxArrayItems = 100;

  // Describes the fields and lays out the record. A clone, and open data that described its own
  // fields, keep what they have.
  virtual void InitFields();
  virtual void ClearFields();

  [[nodiscard]] size_t RecordSize() const { return Layout().RecordSize(); }
  [[nodiscard]] size_t CalcRecordSize() const { return Layout().CalcRecordSize(); }
  [[nodiscard]] bool HasBlobFields() const { return Layout().HasBlobFields(); }
  [[nodiscard]] bool HasComplexFields() const { return !Layout().ComplexFields().empty(); }

  // Records. They are copied as plain bytes. A row takes over what the record points at; when
  // storing raises, the caller still owns it.

  [[nodiscard]] TRecordBuffer AllocRecBuf() const { return Layout().AllocRecBuf(); }
  // Makes every stored field null, without releasing anything.
  virtual void InitRecord(TRecordView record) { Layout().InitRecord(record); }

  // The three that read also take an empty view, and then only move.
  virtual void GetRecord(TRecordView record) = 0;
  virtual void GetNextRecord(TRecordView record) = 0;
  virtual void GetPriorRecord(TRecordView record) = 0;
  virtual void PutRecord(TRecordView record) = 0;
  virtual void AppendRecord(TRecordView record) = 0;
  virtual void InsertRecord(TRecordView record) = 0;
  virtual void UpdateRecord(TRecordView record) = 0;
  virtual void DeleteRecord() = 0;
  void AppendBlankRecord();

  // To edit the current row: GetRecord, ReplaceComplexValues, the writes, then PostRecord or
  // CancelRecord. The second step gives the row copies of its own, so that the writes free nothing
  // that it uses. Blobs stay shared and keep a rollback copy instead.
  void ReplaceComplexValues(TRecordView record);
  virtual void PostRecord(TRecordView record);
  void CancelRecord(TRecordView record);
  [[nodiscard]] bool InPostRecord() const { return in_post_record_; }

  // What the stored fields point at; see complex_value.h. A clone only copies.
  void CreateComplexFields(TRecordView record, bool with_blobs);
  void AddRefComplexFields(TRecordView record, bool create_missing);
  void CopyComplexFields(TRecordView source, TRecordView dest, bool with_blobs);
  void FreeComplexFields(TRecordView record, bool with_blobs);
  void FreeComplexField(TRecordView record, const TFieldDesc& field);

  // Tell a record set that counts its holders when a buffer starts and stops holding a record.
  virtual void AddRefRecord(TRecordView /*record*/) {}
  virtual void ReleaseRecord(TRecordView /*record*/, bool /*is_item_record*/, bool /*with_blobs*/) {
  }

  // Position. Record numbers start at 1. A missing bookmark sorts after any other.

  [[nodiscard]] virtual bool GetBof() const { return bof_; }
  [[nodiscard]] virtual bool GetEof() const { return eof_; }
  [[nodiscard]] virtual int GetRecordCount() const { return record_count_; }
  [[nodiscard]] virtual int GetRecordNo() const { return -1; }
  virtual void SetRecordNo(int /*number*/) {}
  virtual void SetToBegin();
  virtual void SetToEnd();
  [[nodiscard]] virtual TRecBookmark GetBookmark() const;
  virtual void SetToBookmark(const TRecBookmark* bookmark);
  [[nodiscard]] virtual bool BookmarkValid(const TRecBookmark* bookmark);
  [[nodiscard]] virtual int CompareBookmarks(const TRecBookmark* a, const TRecBookmark* b) const;

  // Cached updates. Leaving the mode cancels what is pending.

  [[nodiscard]] bool CachedUpdates() const { return cached_updates_; }
  void SetCachedUpdates(bool value);
  // The rows that show while updates are cached.
  [[nodiscard]] TItemTypes FilterItemTypes() const { return filter_item_types_; }
  virtual void SetFilterItemTypes(TItemTypes types) { filter_item_types_ = types; }

  [[nodiscard]] virtual bool GetUpdatesPending() const { return false; }
  [[nodiscard]] virtual bool HasModifiedRecords() const { return false; }
  [[nodiscard]] virtual TItemStatus GetUpdateStatus() { return TItemStatus::isUnmodified; }
  [[nodiscard]] virtual TUpdateRecAction GetUpdateResult() { return TUpdateRecAction::urNone; }
  virtual void SetApplyBuffers(TRecordView /*new_record*/, TRecordView /*old_record*/) {}
  virtual void ApplyUpdates() {}
  virtual void CommitUpdates() {}
  virtual void CancelUpdates() {}
  virtual void RestoreUpdates() {}
  virtual void RevertRecord() {}
  virtual void GetOldRecord(TRecordView /*record*/) {}

  // Filtering. A descendant with a filter text or filter callbacks widens HasFilter().

  // Whether rows may be hidden.
  [[nodiscard]] virtual bool HasFilter() const { return cached_updates_; }
  virtual void FilterUpdated() {}
  // The record that expressions read.
  [[nodiscard]] TRecordView GetFilterRecBuf() const { return filter_record_; }
  virtual void SetFilterRecord(TRecordView record) { filter_record_ = record; }
  // While the cache is off, every row is tested again each time it is visited.
  [[nodiscard]] bool NoFilterCache() const { return no_filter_cache_; }
  void DisableFilterCache() { no_filter_cache_ = true; }
  void EnableFilterCache() { no_filter_cache_ = false; }

  // Clones.

  [[nodiscard]] TData* Source() const { return source_; }
  [[nodiscard]] bool IsClone() const { return source_ != nullptr; }
  // Closes this data and, unless `source` is null, makes it a clone of `source`.
  void AssignFromSource(TData* source);
  // Leaves a clone closed and empty, with structures of its own. Its own clones are detached too.
  void DetachFromSource();
  // Gives `taker` the fields, the rows and the clones for good, and leaves this data empty.
  void HandOverData(TData& taker);

  TDataEvents Events;

 protected:
  static constexpr TItemTypes kUndeletedItems{TItemStatus::isUnmodified, TItemStatus::isUpdated,
                                              TItemStatus::isAppended};

  // `type_classes` must outlive the data.
  explicit TData(const TTypeClasses& type_classes = kStandardTypeClasses)
      : type_classes_(type_classes) {}

  [[nodiscard]] const TTypeClasses& TypeClasses() const { return type_classes_; }

  // Close for a destructor: errors are dropped.
  void CloseQuietly() noexcept;

  virtual void InternalPrepare() {}
  virtual void InternalUnPrepare() {}
  virtual void InternalOpen(bool /*disable_init_fields*/) {}
  virtual void InternalClose() {}
  // The last step of Open, for parsing the filter and sorting; and of Close or a failed Open.
  virtual void AfterOpen() {}
  virtual void AfterClose() {}

  // InitData forgets the rows and the position. FreeData releases the rows first; it never runs
  // on a clone.
  virtual void InitData();
  virtual void FreeData() { InitData(); }

  // Add the descriptors to FieldDescs(); finish them; say what else a record holds.
  virtual void CreateFieldDescs() {}
  virtual void InternalInitFieldDescs();
  [[nodiscard]] virtual TRecordExtras GetRecordExtras() const { return {}; }

  // Gives a slot its initial value; a provider with objects of its own creates them here.
  virtual void CreateComplexField(TRecordView record, const TFieldDesc& field);

  // In the first, a descendant takes its share of the source's structures and becomes active. In
  // the second it drops them, freeing nothing, and makes fresh ones; no constructor calls it.
  virtual void ShareInternalData(TData& /*source*/) {}
  virtual void CreateInternalData() {}

  // Called on each clone when the source's rows have changed, or are gone.
  virtual void SyncWithSource();
  virtual void DoSyncWithSource() { SyncWithSource(); }
  void SyncClones();
  void DoSyncClones();
  [[nodiscard]] bool HasClones() const { return !clones_.empty(); }
  // Locks nothing while there are no clones.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> LockClones();

  void SetActive(bool value) { active_ = value; }
  void SetPrepared(bool value) { prepared_ = value; }

  bool bof_ = true;
  bool eof_ = true;
  int record_count_ = 0;
  bool in_post_record_ = false;

 private:
  // The first of the chain of sources, or else this data.
  [[nodiscard]] TData& RowOwner();
  void FinishClosing();
  void CloseClones();
  void DetachClones();
  void StartAfresh();
  void ForEachClone(void (TData::*operation)());
  void ForEachBlob(TRecordView record, void (TBlob::*operation)());

  const TTypeClasses& type_classes_;
  bool active_ = false;
  bool prepared_ = false;
  bool auto_init_fields_ = true;
  bool cached_updates_ = false;
  bool no_filter_cache_ = false;
  TItemTypes filter_item_types_ = kUndeletedItems;
  TRecordView filter_record_;

  TData* source_ = nullptr;
  std::vector<TData*> clones_;
  std::recursive_mutex clones_mutex_;  // Recursive, because a fetch runs its owner's handlers.
};

}  // namespace tazmir
