/*
 * Holds idle compiled statements in a vector, oldest first, and searches it from the newest. Take
 * moves a handle out to its caller, and Keep either stores it or finalizes it, so each has one
 * owner. Two entries may have the same text.
 */
#include "standin/engine/statement_cache.h"

#include <sqlite3.h>

#include <utility>

namespace tazmir::standin {

std::optional<TCompiled> TStatementCache::Take(std::string_view text) {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->text != text) continue;
    TCompiled statement = std::move(entry->statement);
    // A reverse iterator's base is one element further on, hence the next.
    entries_.erase(std::next(entry).base());
    return statement;
  }
  return std::nullopt;
}

void TStatementCache::Keep(std::string text, TCompiled&& statement, uint64_t generation) noexcept {
  if (generation != generation_) {
    sqlite3_finalize(statement.handle);
    return;
  }
  sqlite3_reset(statement.handle);
  sqlite3_clear_bindings(statement.handle);
  if (entries_.size() == kCapacity) {
    sqlite3_finalize(entries_.front().statement.handle);
    entries_.erase(entries_.begin());
  }
  entries_.push_back({std::move(text), std::move(statement)});  // Within the room reserved.
}

void TStatementCache::Forget() {
  for (const TEntry& entry : entries_) sqlite3_finalize(entry.statement.handle);
  entries_.clear();
  ++generation_;
}

}  // namespace tazmir::standin
