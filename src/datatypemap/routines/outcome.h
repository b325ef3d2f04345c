#pragma once

#include <algorithm>

#include "datatypemap/convert_info.h"

// The converters and the routines they are made of.
namespace tazmir::TDataConverters {

using enum TConvertStatus;

// What a conversion comes to: the value on success, otherwise the fallback.
template <class T>
struct TOutcome {
  T value;
  TConvertStatus status = csSuccess;

  [[nodiscard]] constexpr bool Failed() const { return status != csSuccess; }
};

// The two ways to report two steps. Parsed text takes the worse status, all else the first.
[[nodiscard]] constexpr TConvertStatus MaxStatus(TConvertStatus a, TConvertStatus b) {
  return std::max(a, b);
}
[[nodiscard]] constexpr TConvertStatus FirstFailure(TConvertStatus a, TConvertStatus b) {
  return a != csSuccess ? a : b;
}

// The outcome of a step that followed one with the status `earlier`.
template <class T>
[[nodiscard]] constexpr TOutcome<T> After(TConvertStatus earlier, const TOutcome<T>& outcome) {
  return {outcome.value, FirstFailure(earlier, outcome.status)};
}

// Whether a conversion with this status may touch its destination.
[[nodiscard]] constexpr bool MayWrite(TConvertStatus status, const TConvertInfo& info) {
  return status == csSuccess || info.IgnoreConvertErrors;
}

}  // namespace tazmir::TDataConverters
