/*
 * Remembers which rows were inserted, updated or deleted, with copies of their old values, and
 * passes them to an applier in the order of their first changes. The Note methods list a row under
 * a rising key, Apply offers the rows by key and records each outcome, and Restore makes the
 * outcomes pending again while Forget delists a row. A row's Rollback holds the values to revert
 * to; the entry's old_rollback holds those from before the first applied update. Copies share
 * complex values with the row through counted references.
 */
#include "dataaccess/memory/update_cache.h"

#include <algorithm>
#include <utility>

#include "dataaccess/record/data.h"
#include "values/blob.h"

namespace tazmir {

using enum TItemStatus;
using enum TUpdateRecAction;

namespace {

// Null for a field that is no blob, and without a row.
TBlob* BlobOf(const TFieldDesc& field, TItemHeader* item) {
  return item && field.IsBlob() ? item->Record().Value(field).Object<TBlob>() : nullptr;
}

}  // namespace

std::vector<TItemHeader*> TUpdateCache::Items() const {
  std::vector<TItemHeader*> items;
  for (const auto& [key, entry] : entries_) items.push_back(entry.item);
  return items;
}

// Failed and suspended rows count as pending too; only urApplied settles a row.
bool TUpdateCache::HasPending(TItemTypes statuses) const {
  return std::ranges::any_of(entries_, [&](const Entries::value_type& keyed) {
    const TItemHeader& item = *keyed.second.item;
    return statuses.Contains(item.Status) && item.UpdateResult != urApplied;
  });
}

bool TUpdateCache::IsUnappliedInsert(const TItemHeader& item) {
  return item.Status == isAppended && item.UpdateResult != urApplied;
}

void TUpdateCache::NoteInsert(TItemHeader& item) { Mark(item, isAppended); }

void TUpdateCache::NoteUpdate(TData& owner, TItemHeader& item) {
  // The data source does not have this row yet, so it stays an insert and needs no copy of older
  // values.
  if (IsUnappliedInsert(item)) return Mark(item, isAppended);
  // Taken once, so further updates keep the first old values. The row must still hold them when
  // this runs.
  if (!item.Rollback) item.Rollback = CopyOf(owner, item);
  // Must come before the split, whose at() lookups throw for a row that is not listed.
  Mark(item, isUpdated);
  SplitWrittenBlobs(owner, item);
}

void TUpdateCache::NoteDelete(TData& owner, TItemHeader& item) {
  // The deleted row goes back to the values from before its pending update and has no Rollback
  // afterwards.
  RevertValues(owner, item);
  Mark(item, isDeleted);
}

void TUpdateCache::Mark(TItemHeader& item, TItemStatus status) {
  // A row already listed keeps its key, and with it its turn in Apply.
  if (keys_.try_emplace(&item, next_key_).second) entries_[next_key_++].item = &item;
  item.Status = status;
  item.UpdateResult = urNone;
}

void TUpdateCache::SplitWrittenBlobs(TData& owner, TItemHeader& item) {
  if (!owner.HasBlobFields()) return;
  TItemHeader* const copies[] = {item.Rollback, entries_.at(keys_.at(&item)).old_rollback};
  for (const TFieldDesc* field : owner.Layout().ComplexFields()) {
    TBlob* blob = BlobOf(*field, &item);
    if (!blob || !blob->RollbackEnabled()) continue;
    for (TItemHeader* copy : copies) {
      // A copy that shares the written blob gets a clone made from the blob's rollback, so that
      // the new content does not show among the old values.
      if (BlobOf(*field, copy) != blob) continue;
      owner.SetBlob(*field, copy->Record(), blob->Clone(/*from_rollback=*/true, true));
    }
    blob->Commit();
  }
}

void TUpdateCache::RevertValues(TData& owner, TItemHeader& item) {
  if (!item.Rollback) return;
  // The row keeps its blob objects, since callers may hold them.
  for (const TFieldDesc* field : owner.Layout().ComplexFields()) {
    TBlob* blob = BlobOf(*field, &item);
    const TBlob* old_blob = BlobOf(*field, item.Rollback);
    if (!blob || !old_blob || blob == old_blob) continue;
    blob->Assign(*old_blob);
    blob->Commit();
    // Hands the row's own blob to the copy, whose record is about to overwrite the row's. The
    // added reference keeps the blob alive when FreeComplexFields releases the row's.
    owner.SetBlob(*field, item.Rollback->Record(), Ref<TBlob>::Retain(blob));
  }
  owner.FreeComplexFields(item.Record(), /*with_blobs=*/true);
  blocks_.CopyRecord(*item.Rollback, item);
  // The copy's complex values are not freed, because their references have passed to the row with
  // CopyRecord.
  blocks_.PutFreeItem(*std::exchange(item.Rollback, nullptr));
}

void TUpdateCache::Forget(TData& owner, TItemHeader& item) {
  if (const auto listed = keys_.extract(&item)) {
    FreeCopy(owner, entries_.extract(listed.mapped()).mapped().old_rollback);
  }
  FreeCopy(owner, item.Rollback);
  item.Status = isUnmodified;
  item.UpdateResult = urNone;
}

void TUpdateCache::Clear(TData& owner) {
  while (TItemHeader* item = First()) Forget(owner, *item);
}

void TUpdateCache::Apply(TData& owner, const Applier& apply, TItemHeader*& next_item) {
  std::optional<Key> first_suspended;
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    TItemHeader& item = *entry->second.item;
    if (item.UpdateResult == urApplied) {
      ++entry;
      continue;
    }
    // The applier may take the row out of the cache, so the loop resumes by key and not by
    // iterator.
    const Key key = entry->first;
    TUpdateRecAction action = urFail;
    const auto go_on = [&] {
      entry = entries_.lower_bound(Record(owner, key, action, first_suspended));
    };
    try {
      apply(item, action, IsLastOfKind(entry));
    } catch (...) {
      // Records the action as it stood, which is urFail unless the applier had changed it, and
      // then tells the caller which row comes next.
      go_on();
      next_item = entry == entries_.end() ? nullptr : entry->second.item;
      throw;
    }
    go_on();
  }
}

bool TUpdateCache::IsLastOfKind(Entries::const_iterator entry) const {
  const TItemStatus status = entry->second.item->Status;
  return std::none_of(std::next(entry), entries_.end(), [&](const Entries::value_type& later) {
    return later.second.item->Status == status;
  });
}

// Returns the key to go on from. If rows 1 and 2 are suspended and row 3 is applied, all three
// become applied and the result is 4. If row 3 asks for a retry, all three get urRetry and the
// result is 1, so the whole run is offered again.
TUpdateCache::Key TUpdateCache::Record(TData& owner, Key key, TUpdateRecAction action,
                                       std::optional<Key>& first_suspended) {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) return key + 1;

  SetResult(owner, entry->second, action);
  const Key run_start = first_suspended.value_or(key);
  if (action == urSuspended) {
    first_suspended = run_start;
    return key + 1;
  }
  for (auto earlier = entries_.lower_bound(run_start); earlier != entry; ++earlier) {
    if (earlier->second.item->UpdateResult == urSuspended)
      SetResult(owner, earlier->second, action);
  }
  first_suspended.reset();
  return action == urRetry ? run_start : key + 1;
}

void TUpdateCache::SetResult(TData& owner, Entry& entry, TUpdateRecAction action) {
  TItemHeader& item = *entry.item;
  if (action == urApplied && item.Status == isUpdated) {
    // The data source has the new values now, so they are the old ones of the next update.
    TItemHeader* replaced = std::exchange(item.Rollback, CopyOf(owner, item));
    // Only the oldest values are kept. Applying 1 to 2 leaves 2 in Rollback and 1 in old_rollback;
    // applying 2 to 3 then puts 3 in Rollback and frees the 2. Restore swaps the 1 back into
    // Rollback, so the row is pending from 1 to 3.
    if (entry.old_rollback) {
      FreeCopy(owner, replaced);
    } else {
      entry.old_rollback = replaced;
    }
  }
  item.UpdateResult = action;
}

void TUpdateCache::Restore(TData& owner) {
  for (auto& [key, entry] : entries_) {
    if (entry.old_rollback && entry.item->Rollback) {
      std::swap(entry.old_rollback, entry.item->Rollback);
    }
    FreeCopy(owner, entry.old_rollback);
    entry.item->UpdateResult = urNone;
  }
}

TItemHeader* TUpdateCache::CopyOf(TData& owner, TItemHeader& item) {
  TItemHeader& copy = blocks_.GetFreeItem();
  blocks_.CopyRecord(item, copy);
  // CopyRecord duplicates the pointers to complex values without counting them, so the copy takes
  // references of its own, which FreeCopy releases.
  owner.AddRefComplexFields(copy.Record(), /*create_missing=*/false);
  return &copy;
}

void TUpdateCache::FreeCopy(TData& owner, TItemHeader*& copy) {
  if (!copy) return;
  owner.FreeComplexFields(copy->Record(), /*with_blobs=*/true);
  blocks_.PutFreeItem(*std::exchange(copy, nullptr));
}

}  // namespace tazmir
