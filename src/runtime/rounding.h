#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace tazmir {

// The nearest integer, halves to even. Nothing for NaN or a result that T cannot hold.
template <std::integral T>
[[nodiscard]] std::optional<T> TryRound(long double value) {
  static_assert(std::numeric_limits<long double>::digits >= 64, "the bounds must be exact");
  const long double rounded = std::rint(value);
  if (rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max()) {
    return static_cast<T>(rounded);
  }
  return std::nullopt;
}

}  // namespace tazmir
