// The language of filters and constraints. From the loosest binding to the tightest:
//
//   a OR b
//   a AND b
//   NOT a
//   a = b (also <> < > <= >=)    a IS [NOT] NULL    a [NOT] LIKE b
//   a [NOT] IN (literals)        a [NOT] BETWEEN b AND c
//   a + b    a - b
//   a * b    a / b
//   -a    +a    (a)    Name    Parent.Child    [Any name]    'text'    1.5    TRUE FALSE NULL
//   GETDATE LOWER UPPER TRIM TRIMLEFT TRIMRIGHT YEAR MONTH DAY HOUR MINUTE SECOND DATE TIME (x)
//   SUBSTRING or SUBSTR (x, start [, count])
//
// The x of a function is a name, a text or another function. GETDATE is the moment of parsing.
#pragma once

#include <functional>
#include <string_view>

#include "dataaccess/expression/expression_node.h"

namespace tazmir {

// Gives null for a name that is no field.
using TFieldFinder = std::function<const TFieldDesc*(std::string_view name)>;

// Raises Exception: with `syntax_error` for a malformed text and for one that nests too deeply.
[[nodiscard]] TExpressionNode ParseExpression(std::string_view text, const TFieldFinder& find_field,
                                              std::string_view syntax_error);

}  // namespace tazmir
