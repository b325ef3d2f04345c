// What an expression means. It differs from SQL in two ways.
//
// The logic has two values. Null passes through arithmetic and functions, but a comparison is
// always true or false: null equals null, differs from all else, and is neither more nor less.
//
// Where a text takes part, "=", "<>" and IN match patterns just as LIKE does, and null reads as the
// empty text. So `Name IS NULL` also holds for an empty name.
#pragma once

#include <functional>

#include "dataaccess/expression/expression_node.h"

namespace tazmir {

using TFieldReader = std::function<Variant(const TFieldDesc&)>;

// Raises EVariantError or EConvertError for an operand that cannot be read as what it must be.
// Dividing by zero gives NaN or an infinity.
[[nodiscard]] Variant EvaluateExpression(const TExpressionNode& node, const TFieldReader& read);

// The truth of the value; null is false.
[[nodiscard]] bool IsSatisfied(const TExpressionNode& node, const TFieldReader& read);

}  // namespace tazmir
