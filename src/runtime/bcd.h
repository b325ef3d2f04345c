#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/currency.h"
#include "runtime/exception.h"

namespace tazmir {

// A decimal number of up to 64 digits, in the 34-byte form that records store.
//
// It holds `Precision` digits, the last Places() of which are the fraction. There may be more
// places than digits: the missing leading ones are zeros. One value has many forms; see BcdCompare.
struct TBcd {
  static constexpr int kMaxDigits = 64;
  static constexpr int kMaxPlaces = 63;
  static constexpr uint8_t kSignBit = 0x80;

  uint8_t Precision = 0;
  uint8_t SignSpecialPlaces = 0;       // The sign bit, and the places in bits 0 to 5.
  std::array<uint8_t, 32> Fraction{};  // Two digits a byte, the most significant first.

  [[nodiscard]] constexpr bool HasSign() const { return (SignSpecialPlaces & kSignBit) != 0; }
  [[nodiscard]] constexpr int Places() const { return SignSpecialPlaces & kMaxPlaces; }

  // The digit at `index`, counted from the most significant one; 0 outside those held.
  [[nodiscard]] constexpr int Digit(int index) const {
    if (index < 0 || index >= Precision || index >= kMaxDigits) return 0;
    return index % 2 == 0 ? Fraction[index / 2] >> 4 : Fraction[index / 2] & 0x0F;
  }

  // The digit that counts 10 to the power `exponent`.
  [[nodiscard]] constexpr int DigitAtPower(int exponent) const {
    return Digit(Precision - Places() - 1 - exponent);
  }

  constexpr void SetDigit(int index, int digit) {
    uint8_t& pair = Fraction[index / 2];
    pair =
        static_cast<uint8_t>(index % 2 == 0 ? (pair & 0x0F) | digit << 4 : (pair & 0xF0) | digit);
  }

  // Whether the forms are the same, not only the values.
  bool operator==(const TBcd&) const = default;
};
static_assert(sizeof(TBcd) == 34);

class EBcdOverflowException : public Throwable<EBcdOverflowException> {
 public:
  EBcdOverflowException() : Throwable("BCD overflow") {}
};

// Reads a sign, digits with at most one ".", and an exponent of at most 999; the empty text is
// zero. The result has no leading zeros before the point and no trailing ones after it. Places
// beyond those that fit are rounded half away from zero, but more than 65 places or 64 whole digits
// fail.
[[nodiscard]] std::optional<TBcd> TryStrToBcd(std::string_view text);

// The same; raises EConvertError for a malformed text and EBcdOverflowException for a long one.
[[nodiscard]] TBcd StrToBcd(std::string_view text);

// Every digit as it is held, leading and trailing zeros too: "0012.50", "0.05".
[[nodiscard]] std::string BcdToStr(const TBcd& value);

// -1, 0 or 1, by value.
[[nodiscard]] int BcdCompare(const TBcd& a, const TBcd& b);

template <std::integral T>
[[nodiscard]] TBcd IntegerToBcd(T value) {
  return StrToBcd(std::to_string(value));
}
[[nodiscard]] TBcd CurrencyToBcd(TCurrency amount);
// Keeps 15 significant digits. Nothing for NaN, an infinity or a magnitude of 1E64 and more.
[[nodiscard]] std::optional<TBcd> TryFloatToBcd(long double value);

// These round halves to even, and give nothing for a result out of range.
template <std::integral T>
[[nodiscard]] std::optional<T> TryBcdToInteger(const TBcd& value);
[[nodiscard]] std::optional<TCurrency> TryBcdToCurrency(const TBcd& value);

// The nearest float.
template <std::floating_point T = double>
[[nodiscard]] T BcdToFloat(const TBcd& value);

}  // namespace tazmir
