#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace tazmir {

// An amount with four decimal places.
struct TCurrency {
  static constexpr int kPlaces = 4;
  static constexpr int64_t kScale = 10000;

  int64_t scaled = 0;  // The amount times kScale.

  auto operator<=>(const TCurrency&) const = default;
};

[[nodiscard]] constexpr long double CurrencyToFloat(TCurrency amount) {
  return static_cast<long double>(amount.scaled) / TCurrency::kScale;
}

// Rounds to four places, halves to even. Nothing for NaN or an amount out of range.
[[nodiscard]] std::optional<TCurrency> TryFloatToCurrency(long double value);

// Without trailing zeros: "12345", "-0.5".
[[nodiscard]] std::string CurrencyToStr(TCurrency amount);

}  // namespace tazmir
