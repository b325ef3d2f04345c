#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/abi/codes.h"
#include "standin/engine/value.h"

namespace tazmir::standin {

struct TFieldType {
  TDbType db_type = TDbType::String;
  int32_t size = 0;  // Of a text, in characters, or of a binary. 0 is unbounded.
  std::optional<int32_t> precision;
  std::optional<int32_t> scale;
};

// Reads a declared type: a usual SQL name or the name of a DbType, with "(n)" or "(p,s)" if wanted.
// Only the first word counts, so "Decimal TEXT(30,10)" is a decimal that SQLite keeps as its text.
// A Double has no precision.
// "DbType24" stands for the number that has no type. Nothing for any other name.
[[nodiscard]] std::optional<TFieldType> ParseFieldType(std::string_view declared);

// The type of an expression that gave this value.
[[nodiscard]] TDbType DbTypeOf(const TValue& value);

// A column of a result or of a data table.
struct TField {
  std::string name;
  TFieldType type;

  // Where the column comes from; nothing for an expression.
  std::optional<std::string> base_schema;
  std::optional<std::string> base_table;
  std::optional<std::string> base_column;

  bool allows_null = true;
  bool is_key = false;
  bool is_auto_increment = false;
};

// Without regard to letter case. -1 when there is no such field.
[[nodiscard]] int32_t IndexOfField(std::span<const TField> fields, std::string_view name);

// The same; raises in place of -1.
[[nodiscard]] int32_t RequireField(std::span<const TField> fields, std::string_view name);

}  // namespace tazmir::standin
