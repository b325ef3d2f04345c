#pragma once

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "dataaccess/record/block_manager.h"

namespace tazmir {

class TData;

// Lists the rows that changed while updates are cached, in the order of their first changes, and
// owns the copies that undo those changes. It keeps each row's Status, UpdateResult and Rollback.
//
// `owner` is always the record set that owns the values of the rows, never a clone.
class TUpdateCache {
 public:
  // Sets the action for one row. It may change the cache.
  using Applier = std::function<void(TItemHeader&, TUpdateRecAction&, bool last_of_kind)>;

  // The copies are taken from `blocks`.
  explicit TUpdateCache(TBlockManager& blocks) : blocks_(blocks) {}

  [[nodiscard]] TItemHeader* First() const {
    return entries_.empty() ? nullptr : entries_.begin()->second.item;
  }
  [[nodiscard]] bool Contains(const TItemHeader& item) const { return keys_.contains(&item); }
  [[nodiscard]] std::vector<TItemHeader*> Items() const;
  // Whether a change of one of these kinds is not yet applied.
  [[nodiscard]] bool HasPending(TItemTypes statuses) const;

  // Whether the row exists nowhere but here.
  [[nodiscard]] static bool IsUnappliedInsert(const TItemHeader& item);

  void NoteInsert(TItemHeader& item);
  // Comes before the new values are stored. Blobs may have been written already.
  void NoteUpdate(TData& owner, TItemHeader& item);
  // An updated row gets its old values back.
  void NoteDelete(TData& owner, TItemHeader& item);

  // Gives an updated row its old values back; any other row stays as it is.
  void RevertValues(TData& owner, TItemHeader& item);
  // Makes the row an unmodified one with the values it has now.
  void Forget(TData& owner, TItemHeader& item);
  void Clear(TData& owner);

  // Offers the rows that are not yet applied, and records the answers. Rows answered with
  // urSuspended share the next other answer; urRetry offers them again. When `apply` raises,
  // `next_item` is the row that would have been next, if any.
  void Apply(TData& owner, const Applier& apply, TItemHeader*& next_item);
  // Makes every change pending again, with the old values that it had before it was applied.
  void Restore(TData& owner);

  // A blob is written in place, so copies that share it would change along with the row. This gives
  // them blobs of their own with the value from before the write.
  void SplitWrittenBlobs(TData& owner, TItemHeader& item);

 private:
  struct Entry {
    TItemHeader* item = nullptr;
    TItemHeader* old_rollback = nullptr;  // The row's Rollback before it was first applied.
  };
  // Keys only grow, so a walk keeps its place whatever a handler adds or removes.
  using Key = uint64_t;
  using Entries = std::map<Key, Entry>;

  void Mark(TItemHeader& item, TItemStatus status);
  [[nodiscard]] bool IsLastOfKind(Entries::const_iterator entry) const;
  // Records an answer and returns the least key to go on with.
  Key Record(TData& owner, Key key, TUpdateRecAction action, std::optional<Key>& first_suspended);
  void SetResult(TData& owner, Entry& entry, TUpdateRecAction action);

  [[nodiscard]] TItemHeader* CopyOf(TData& owner, TItemHeader& item);
  void FreeCopy(TData& owner, TItemHeader*& copy);

  TBlockManager& blocks_;
  Entries entries_;
  std::unordered_map<const TItemHeader*, Key> keys_;
  Key next_key_ = 0;
};

}  // namespace tazmir
