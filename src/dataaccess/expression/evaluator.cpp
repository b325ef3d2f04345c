/*
 * Computes the value of an expression tree by recursion, with field values supplied by the
 * caller's reader. EvaluateExpression answers leaves itself, sends the parts of AND, OR and NOT
 * through IsSatisfied, and hands evaluated operands to ApplyOperator, ApplyFunction or Substring.
 * IsSatisfied calls back into EvaluateExpression and reduces the result to true or false. No state
 * is kept between calls.
 */
#include "dataaccess/expression/evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dataaccess/expression/pattern.h"
#include "runtime/date_text.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "runtime/variant_ops.h"

namespace tazmir {
namespace {

using enum TExpressionType;

std::string TextOf(const Variant& value) { return value.To<std::string>(); }

TDateTime DateTimeOf(const Variant& value) {
  return value.IsText() ? StrToDateTime(TextOf(value)) : value.To<TDateTime>();
}

bool AreEqual(TExpressionType type, const Variant& value, const Variant& other) {
  const bool as_pattern = value.IsText() || (other.IsText() && type != ntEqual);
  // The right side is the pattern: 'abc' = 'a%' is true, but 'a%' = 'abc' is false.
  if (as_pattern) return MatchesPattern(TextOf(value), TextOf(other));
  if (value.Is<bool>() && !other.IsNull()) return value.To<bool>() == other.To<bool>();
  return std::is_eq(CompareVariants(value, other));
}

bool IsInList(const Variant& value, const Variant& list) {
  // The list must hold a TVariantArray, as the one from ParseList does. A text entry acts as a
  // pattern.
  return std::ranges::any_of(*list.GetIf<TVariantArray>(),
                             [&](const Variant& entry) { return AreEqual(ntIn, value, entry); });
}

std::partial_ordering Order(const Variant& a, const Variant& b) {
  // Unordered makes all four order tests false, so even NULL >= NULL is false.
  return a.IsNull() ? std::partial_ordering::unordered : CompareVariants(a, b);
}

// A zero divisor has no sign.
Variant Divide(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull() || b.To<double>() != 0) return a / b;
  // Multiplying by infinity keeps the sign of the dividend: 5 / 0 gives infinity, -5 / 0 minus
  // infinity and 0 / 0 NaN.
  return a.To<double>() * std::numeric_limits<double>::infinity();
}

Variant ApplyOperator(TExpressionType type, Variant a, Variant b) {
  // A text beside a date is converted before the operator is chosen, so that the two compare as
  // dates and not as a pattern match.
  if (a.Is<TDateTime>() && b.IsText()) b = DateTimeOf(b);
  if (b.Is<TDateTime>() && a.IsText()) a = DateTimeOf(a);
  switch (type) {
    case ntEqual:
    case ntLike:
      return AreEqual(type, a, b);
    case ntNoEqual:
    case ntNotLike:
      return !AreEqual(type, a, b);
    case ntIn:
      return IsInList(a, b);
    case ntNotIn:
      return !IsInList(a, b);
    case ntMore:
      return std::is_gt(Order(a, b));
    case ntLess:
      return std::is_lt(Order(a, b));
    case ntMoreEqual:
      return std::is_gteq(Order(a, b));
    case ntLessEqual:
      return std::is_lteq(Order(a, b));
    case ntPlus:
      return a + b;
    case ntMinus:
      return a - b;
    case ntMul:
      return a * b;
    default:
      TAZMIR_CHECK(type == ntDiv);
      return Divide(a, b);
  }
}

Variant ApplyFunction(TExpressionType type, const Variant& value) {
  if (value.IsNull()) return Null;
  // Lambdas, so that the value is decoded only for the functions that need it.
  const auto date = [&] { return DecodeDate(ToTimeStamp(DateTimeOf(value)).Date); };
  const auto time = [&] { return DecodeTime(ToTimeStamp(DateTimeOf(value)).Time); };
  switch (type) {
    case ntLower:
      return UnicodeLowerCase(TextOf(value));
    case ntUpper:
      return UnicodeUpperCase(TextOf(value));
    case ntYear:
      return date().Year;
    case ntMonth:
      return date().Month;
    case ntDay:
      return date().Day;
    case ntHour:
      return time().Hour;
    case ntMinute:
      return time().Minute;
    case ntSecond:
      return time().Second;
    case ntDate:
      return TDateTime{std::trunc(DateTimeOf(value).days)};
    case ntTime:
      // The fraction counts as positive even before day zero: -1.25 gives 0.25.
      return TDateTime{std::abs(std::fmod(DateTimeOf(value).days, 1))};
    case ntTrim:
      return Trim(TextOf(value));
    case ntTrimLeft:
      return TrimLeft(TextOf(value));
    default:
      TAZMIR_CHECK(type == ntTrimRight);
      return TrimRight(TextOf(value));
  }
}

// Counts code points, not bytes, and stops at the end of the text. A count of zero or less skips
// nothing.
std::string_view SkipCharacters(std::string_view text, int64_t count) {
  for (; count > 0 && !text.empty(); --count) text.remove_prefix(FirstCodePoint(text).size);
  return text;
}

Variant Substring(const Variant& value, const Variant& start, const Variant& count) {
  if (value.IsNull() || start.IsNull() || count.IsNull()) return Null;
  const std::string text = TextOf(value);
  const std::string_view tail = SkipCharacters(text, std::max<int64_t>(start.To<int64_t>(), 1) - 1);
  // The length in bytes is what a second skip passes over. For ('abcdef', 2, 3) the tail is
  // "bcdef", skipping 3 leaves "ef", and 5 - 2 bytes give "bcd".
  return tail.substr(0, tail.size() - SkipCharacters(tail, count.To<int64_t>()).size());
}

}  // namespace

Variant EvaluateExpression(const TExpressionNode& node, const TFieldReader& read) {
  const auto operand = [&](size_t index) { return EvaluateExpression(node.Operands[index], read); };
  const auto holds = [&](const TExpressionNode& part) { return IsSatisfied(part, read); };
  switch (node.NodeType) {
    case ntValue:
      return node.Value;
    case ntField:
      return read(*node.FieldDesc);
    case ntAnd:
      // Stops at the first part that fails, so the later ones are not evaluated and cannot raise.
      return std::ranges::all_of(node.Operands, holds);
    case ntOr:
      return std::ranges::any_of(node.Operands, holds);
    case ntNot:
      // Null does not hold, so NOT NULL gives true.
      return !holds(node.Operands[0]);
    case ntBetween:
    case ntNotBetween: {
      const Variant value = operand(0);
      const auto is = [&](TExpressionType comparison, size_t bound) {
        return ApplyOperator(comparison, value, operand(bound)).To<bool>();
      };
      if (node.NodeType == ntBetween) return is(ntMoreEqual, 1) && is(ntLessEqual, 2);
      // Not the plain negation of BETWEEN: for a null value both comparisons are false, so neither
      // form holds.
      return is(ntLess, 1) || is(ntMore, 2);
    }
    case ntSubstring:
      // Without a count, the rest of the text is taken.
      return Substring(operand(0), operand(1), node.Operands.size() > 2 ? operand(2) : INT64_MAX);
    default:
      // NOT is handled above, so a single operand here means a function.
      if (node.Operands.size() == 1) return ApplyFunction(node.NodeType, operand(0));
      return ApplyOperator(node.NodeType, operand(0), operand(1));
  }
}

bool IsSatisfied(const TExpressionNode& node, const TFieldReader& read) {
  const Variant value = EvaluateExpression(node, read);
  return !value.IsNull() && value.To<bool>();
}

}  // namespace tazmir
