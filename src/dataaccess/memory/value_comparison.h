// The order of stored values.
//
// Every comparison gives a number whose sign orders the first operand against the second. Texts are
// collated by code point, whatever the locale; see collation.h.
#pragma once

#include <optional>
#include <string_view>

#include "dataaccess/record/sort_type.h"
#include "dataaccess/record/stored_value.h"
#include "runtime/enum_set.h"

namespace tazmir {

enum class TCompareOption : uint8_t {
  coCaseInsensitive,
  coPartialKey,       // The first operand need only be the beginning of the second.
  coPartialCompare,   // It need only occur in the second: 0 if it does, else 1. Beats the above.
  coOrdinalCompare,   // By code unit. Beats coCaseInsensitive.
  coInvertNullOrder,  // Nulls come last instead of first.
};
using TCompareOptions = TEnumSet<TCompareOption>;

// In days: a little under a millisecond. Other floats are compared exactly.
inline constexpr double kDateTimeCompareTolerance = 1.15e-08;

[[nodiscard]] TCompareOptions GetSortOptions(TSortType type);

// The order when at least one operand is null; nothing when neither is.
[[nodiscard]] inline std::optional<int> CompareNulls(bool a_is_null, bool b_is_null,
                                                     TCompareOptions options) {
  if (!a_is_null && !b_is_null) return std::nullopt;
  const int order = int{b_is_null} - int{a_is_null};
  return options.Contains(TCompareOption::coInvertNullOrder) ? -order : order;
}

// Whole texts.
[[nodiscard]] int CompareStrA(std::string_view a, std::string_view b, TCompareOptions options);
[[nodiscard]] int CompareStrW(std::u16string_view a, std::u16string_view b,
                              TCompareOptions options);

// These also know the partial options. An empty text occurs nowhere. As a key it matches every
// UTF-16 text, but only the empty 8-bit one.
[[nodiscard]] int CompareTextA(std::string_view a, std::string_view b, TCompareOptions options);
[[nodiscard]] int CompareTextW(std::u16string_view a, std::u16string_view b,
                               TCompareOptions options);
[[nodiscard]] int CompareBinary(ByteView a, ByteView b, TCompareOptions options);

// Neither value may be null. When `a` is a text or a blob, `b` is turned into text; otherwise both
// must be of one type. NaN equals only itself and follows all numbers. With `trim`, trailing blanks
// and NULs of two texts do not count.
[[nodiscard]] int InternalCompareFieldValue(const TStoredValue& a, const TStoredValue& b,
                                            TCompareOptions options, bool trim = false);

}  // namespace tazmir
