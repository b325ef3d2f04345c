#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tazmir {

// One argument of Format(). It only refers to a text, so it must not outlive the call.
struct TFormatArg {
  enum class Kind { kText, kSigned, kUnsigned, kFloat };

  TFormatArg(std::string_view value) : kind(Kind::kText), text(value) {}
  TFormatArg(const std::string& value) : kind(Kind::kText), text(value) {}
  TFormatArg(const char* value) : kind(Kind::kText), text(value) {}
  TFormatArg(const char& value) : kind(Kind::kText), text(&value, 1) {}
  template <std::integral T>
  TFormatArg(T value)
      : kind(std::is_signed_v<T> ? Kind::kSigned : Kind::kUnsigned),
        integer(static_cast<uint64_t>(value)),
        width(sizeof(T)) {}
  template <std::floating_point T>
  TFormatArg(T value) : kind(Kind::kFloat), real(value) {}

  Kind kind;
  std::string_view text;
  uint64_t integer = 0;
  size_t width = 0;  // In bytes, for the hexadecimal form of a negative integer.
  long double real = 0;
};

[[nodiscard]] std::string FormatList(std::string_view format,
                                     std::initializer_list<TFormatArg> args);

// Fills the placeholders of `format`, each of the form %[-][width][.precision]kind:
//
//   %s      a text; the precision is the most bytes to take
//   %d      an integer; the precision is the least number of digits
//   %x, %X  the same in upper-case hexadecimal
//   %f      a float; the precision is the number of decimals, 2 by default
//   %%      a percent sign
//
// A "*" takes the width or precision from the next argument. Arguments are never read as formats,
// and surplus ones are ignored. A missing argument or one of the wrong type raises EConvertError.
template <class... Args>
[[nodiscard]] std::string Format(std::string_view format, const Args&... args) {
  return FormatList(format, {TFormatArg(args)...});
}

}  // namespace tazmir
