// Integers, floats and Booleans to and from text. The decimal separator is always ".".
// For an integer's text use std::to_string or Format.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tazmir {

// Removes a leading "+" or "-", and tells whether it was "-".
bool TakeSign(std::string_view& text);

// Reads leading blanks and tabs, a sign, a radix prefix ("$", "x" or "0x" for 16, "&" for 8, "%"
// for 2) and digits, up to the end or a NUL. With a prefix, a signed type takes any bit pattern of
// its width, so "$FFFFFFFF" is an int32_t of -1. An unsigned type takes no "-".
template <std::integral T = int32_t>
[[nodiscard]] std::optional<T> TryStrToInt(std::string_view text);

// The same; raises EConvertError.
template <std::integral T = int32_t>
[[nodiscard]] T StrToInt(std::string_view text);

// Trims, then reads a sign and "Inf", "Nan" or a decimal number with an optional exponent, up to
// the end or a NUL. A magnitude beyond the type gives infinity, one below it zero.
template <std::floating_point T = double>
[[nodiscard]] std::optional<T> TryStrToFloat(std::string_view text);

// The same; raises EConvertError.
template <std::floating_point T = double>
[[nodiscard]] T StrToFloat(std::string_view text);

// Reads "True" or "False" in any letter case, or a number, which is true unless it is zero.
[[nodiscard]] std::optional<bool> TryStrToBool(std::string_view text);

// The same; raises EConvertError.
[[nodiscard]] bool StrToBool(std::string_view text);

[[nodiscard]] constexpr std::string_view BoolToStr(bool value) { return value ? "True" : "False"; }

inline constexpr int kSingleDigits = 10;
inline constexpr int kDoubleDigits = 15;

// The value rounded to `digits` (1 to 21) significant digits, without trailing zeros: "0.00001",
// "1E-6", "999999999999999", "1E15", "+Inf", "-Inf", "Nan".
[[nodiscard]] std::string FloatToStr(long double value, int digits = kDoubleDigits);

}  // namespace tazmir
