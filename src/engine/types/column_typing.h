// Decides how a record stores a column of the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "values/data_type.h"

namespace tazmir {

// A longer text or binary column is a large object.
inline constexpr int32_t kMaxInRecordLength = 4000;

struct TColumnType {
  uint16_t DBType = 0;  // A TAdoNetTypeCode.
  int32_t DBLength = 0;
  int32_t DBScale = 0;
};

struct TTypingOptions {
  bool LongStrings = false;    // Otherwise a text column of over 255 characters is a memo.
  bool InlineStrings = false;  // Otherwise a column of 32 units or more lives in the heap.
  bool DecimalsAsBCD = false;
  bool DecimalsAsFmtBCD = false;  // Wins over DecimalsAsBCD. With neither, a decimal is a double.
};

struct TFieldTypeInfo {
  TDataType DataType = dtUnknown;     // Never one of the two fixed-length types.
  TDataType SubDataType = dtUnknown;  // GetDataType of the column's code.
  size_t Length = 0;
  int Scale = 0;
  bool Fixed = false;

  bool operator==(const TFieldTypeInfo&) const = default;
};

// The data type of a column to which no map rule applies.
[[nodiscard]] TDataType GetFieldDataType(const TColumnType& column, const TTypingOptions& options);

// `mapped_type` is what the fetch converter of a map rule asks for.
[[nodiscard]] TFieldTypeInfo GetFieldTypeInfo(const TColumnType& column,
                                              const TTypingOptions& options,
                                              std::optional<TDataType> mapped_type = {});

}  // namespace tazmir
