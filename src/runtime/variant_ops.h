// Arithmetic and ordering of variants by value, as expressions need them.
//
// A text that meets a number is read as a number, and one that meets a date as a date. An operand
// that cannot be read so raises EVariantError.
#pragma once

#include <compare>

#include "runtime/variant.h"

namespace tazmir {

// Null is equivalent to Null and unordered with anything else.
[[nodiscard]] std::partial_ordering CompareVariants(const Variant& a, const Variant& b);

// Null in gives Null out. Integers and currency amounts stay exact while the result fits, but a
// quotient is always a double. A date plus or minus a number is a date. Adding two texts joins
// them.
[[nodiscard]] Variant operator+(const Variant& a, const Variant& b);
[[nodiscard]] Variant operator-(const Variant& a, const Variant& b);
[[nodiscard]] Variant operator*(const Variant& a, const Variant& b);
[[nodiscard]] Variant operator/(const Variant& a, const Variant& b);
[[nodiscard]] Variant operator-(const Variant& a);

}  // namespace tazmir
