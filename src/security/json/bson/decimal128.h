// IEEE 754-2008 decimal128 numbers in the binary integer encoding, as BSON stores them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tazmir {

struct TDecimal128 {
  uint64_t Low = 0;
  uint64_t High = 0;
  bool operator==(const TDecimal128&) const = default;
};

// Reads a sign, then digits with an optional point and exponent, or "inf", "infinity" or "nan" in
// any letter case. It never rounds: what 34 digits times 10^-6176 to 10^6111 cannot hold gives
// nothing, as does any other text. Every character counts: "12abc" is refused, however long.
[[nodiscard]] std::optional<TDecimal128> Decimal128FromString(std::string_view text);

// Keeps trailing zeros: "123.45", "0.00", "1E3", "1E-7", "-Infinity", "NaN". A coefficient of more
// than 34 digits counts as zero.
[[nodiscard]] std::string Decimal128ToString(TDecimal128 value);

}  // namespace tazmir
