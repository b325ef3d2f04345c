#pragma once

#include <vector>

#include "dataaccess/record/field_desc.h"
#include "runtime/variant.h"

namespace tazmir {

enum class TExpressionType : uint8_t {
  // No operands.
  ntValue,
  ntField,

  // Any number from two on, so that a long list of conditions makes no deep tree.
  ntAnd,
  ntOr,
  // One.
  ntNot,

  // Two. The second of ntIn and ntNotIn is a value that holds a TVariantArray.
  ntEqual,
  ntNoEqual,
  ntMore,
  ntLess,
  ntMoreEqual,
  ntLessEqual,
  ntLike,
  ntNotLike,
  ntIn,
  ntNotIn,
  ntPlus,
  ntMinus,
  ntMul,
  ntDiv,

  // The value and its two bounds.
  ntBetween,
  ntNotBetween,

  // The functions have one, except that ntSubstring also has a start and perhaps a count.
  ntLower,
  ntUpper,
  ntYear,
  ntMonth,
  ntDay,
  ntHour,
  ntMinute,
  ntSecond,
  ntDate,
  ntTime,
  ntTrim,
  ntTrimLeft,
  ntTrimRight,
  ntSubstring,
};

struct TExpressionNode {
  // No tree is higher, so that whatever walks one may recurse.
  static constexpr int kMaxHeight = 128;

  TExpressionType NodeType = TExpressionType::ntValue;
  int Height = 1;
  std::vector<TExpressionNode> Operands;
  const TFieldDesc* FieldDesc = nullptr;  // Of an ntField.
  Variant Value;                          // Of an ntValue.
};

}  // namespace tazmir
