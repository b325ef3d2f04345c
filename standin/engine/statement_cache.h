#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/engine/field.h"

struct sqlite3_stmt;

namespace tazmir::standin {

// A compiled statement, and what has been learnt of it without running it.
struct TCompiled {
  sqlite3_stmt* handle = nullptr;
  std::vector<std::string> markers;  // The ParameterKey of each; empty for a "?".
  bool is_query = false;
  bool changes_rows = false;
  // Its fields, once described, when every one of them has a declared type, so that no row could
  // change them. They hold while SQLite has compiled the statement `described_at` times again.
  std::optional<std::vector<TField>> declared_fields;
  int described_at = 0;
};

// The compiled statements of one database that no command uses at the moment, by their text, so
// that running a text again does not compile it again.
//
// A statement is taken out while it is in use, and kept again when its user is done with it: no
// two users ever share one. Compiled statements describe the tables as they were, so Forget drops
// all of them when the tables change, and a statement taken out before that is finalized when it
// comes back. The cache owns what it keeps. Not thread-safe: its database guards it.
class TStatementCache {
 public:
  // Beyond it, the statement that has waited longest is finalized.
  static constexpr size_t kCapacity = 64;

  TStatementCache() { entries_.reserve(kCapacity); }
  TStatementCache(const TStatementCache&) = delete;
  TStatementCache& operator=(const TStatementCache&) = delete;
  ~TStatementCache() { Forget(); }

  // What Forget has been called so far: a statement taken out now is kept again only while this
  // has not changed.
  [[nodiscard]] uint64_t Generation() const { return generation_; }

  // A statement of this text, which the caller now owns, or nothing when none waits.
  [[nodiscard]] std::optional<TCompiled> Take(std::string_view text);

  // Gives back a statement of `text` that was taken out or compiled in `generation`. It is reset,
  // and loses its parameter values.
  void Keep(std::string text, TCompiled&& statement, uint64_t generation) noexcept;

  // Finalizes every statement that waits.
  void Forget();

 private:
  struct TEntry {
    std::string text;
    TCompiled statement;
  };

  std::vector<TEntry> entries_;  // The most recently kept last.
  uint64_t generation_ = 0;
};

}  // namespace tazmir::standin
