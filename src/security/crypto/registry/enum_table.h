#pragma once

#include <array>
#include <functional>
#include <optional>

#include "runtime/text.h"
#include "security/base/error.h"

namespace tazmir {

template <class T>
[[nodiscard]] T ValueOrRaise(std::optional<T> value, TVxErrorCode error) {
  if (!value) throw EVxError(error);
  return *value;
}

// The facts about every value of an enumeration, looked up in either direction. A row names its own
// value in a member `value`, so a table that is out of order does not compile.
template <class Row, size_t kSize>
class TEnumTable {
 public:
  using Enum = decltype(Row::value);

  // `error` is raised for a value or a key that has no row.
  constexpr TEnumTable(TVxErrorCode error, const std::array<Row, kSize>& rows)
      : error_(error), rows_(rows) {
    for (size_t i = 0; i < kSize; ++i) TAZMIR_CHECK(static_cast<size_t>(rows[i].value) == i);
  }

  static constexpr size_t size() { return kSize; }
  static constexpr bool Has(Enum value) { return static_cast<size_t>(value) < kSize; }

  const Row& operator[](Enum value) const {
    if (!Has(value)) throw EVxError(error_);
    return rows_[static_cast<size_t>(value)];
  }

  // The value of the first row whose `column` is `key`.
  template <class Column, class Equal = std::equal_to<>>
  std::optional<Enum> TryFind(Column Row::*column, std::type_identity_t<Column> key,
                              Equal equal = {}) const {
    for (const Row& row : rows_) {
      if (equal(row.*column, key)) return row.value;
    }
    return std::nullopt;
  }

  // Names are compared without regard to ASCII case.
  Enum FindName(std::string_view Row::*column, std::string_view name) const {
    return ValueOrRaise(TryFind(column, name, SameText), error_);
  }

 private:
  TVxErrorCode error_;
  std::array<Row, kSize> rows_;
};

template <class Row, TVxErrorCode kError, size_t kSize>
constexpr TEnumTable<Row, kSize> MakeEnumTable(const Row (&rows)[kSize]) {
  return {kError, std::to_array(rows)};
}

}  // namespace tazmir
