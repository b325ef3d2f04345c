#include "runtime/currency.h"

#include <cstdlib>

#include "runtime/format.h"
#include "runtime/rounding.h"

namespace tazmir {

std::optional<TCurrency> TryFloatToCurrency(long double value) {
  if (const auto scaled = TryRound<int64_t>(value * TCurrency::kScale)) return TCurrency{*scaled};
  return std::nullopt;
}

std::string CurrencyToStr(TCurrency amount) {
  const auto [whole, fraction] = std::div(amount.scaled, TCurrency::kScale);
  if (fraction == 0) return std::to_string(whole);
  std::string text =
      Format("%s%d.%.4d", amount.scaled < 0 ? "-" : "", std::abs(whole), std::abs(fraction));
  text.erase(text.find_last_not_of('0') + 1);
  return text;
}

}  // namespace tazmir
