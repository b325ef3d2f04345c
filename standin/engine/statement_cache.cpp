#include "standin/engine/statement_cache.h"

#include <sqlite3.h>

#include <utility>

namespace tazmir::standin {

sqlite3_stmt* TStatementCache::Take(std::string_view text) {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->text != text) continue;
    sqlite3_stmt* statement = entry->statement;
    entries_.erase(std::next(entry).base());
    return statement;
  }
  return nullptr;
}

void TStatementCache::Keep(std::string text, sqlite3_stmt* statement,
                           uint64_t generation) noexcept {
  if (generation != generation_) {
    sqlite3_finalize(statement);
    return;
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (entries_.size() == kCapacity) {
    sqlite3_finalize(entries_.front().statement);
    entries_.erase(entries_.begin());
  }
  entries_.push_back({std::move(text), statement});  // Within the room reserved.
}

void TStatementCache::Forget() {
  for (const TEntry& entry : entries_) sqlite3_finalize(entry.statement);
  entries_.clear();
  ++generation_;
}

}  // namespace tazmir::standin
