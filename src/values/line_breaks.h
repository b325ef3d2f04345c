// Conversion between LF and CR LF. A CR on its own is no line break and stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace tazmir {

enum class TUnitOrder { kNative, kSwapped };

namespace internal {

template <class Char>
constexpr Char InOrder(Char unit, TUnitOrder order) {
  return order == TUnitOrder::kSwapped ? static_cast<Char>(unit << 8 * (sizeof(Char) - 1)) : unit;
}

}  // namespace internal

// Puts a CR before each LF that has none. kSwapped is for big-endian UTF-16.
template <class Char>
[[nodiscard]] std::basic_string<Char> AddCR(std::basic_string_view<Char> text,
                                            TUnitOrder order = TUnitOrder::kNative) {
  const Char cr = internal::InOrder<Char>('\r', order);
  const Char lf = internal::InOrder<Char>('\n', order);
  std::basic_string<Char> result;
  result.reserve(text.size());
  for (Char unit : text) {
    if (unit == lf && !result.ends_with(cr)) result += cr;
    result += unit;
  }
  return result;
}

// Drops the CR of each CR LF.
template <class Char>
[[nodiscard]] std::basic_string<Char> RemoveCR(std::basic_string_view<Char> text,
                                               TUnitOrder order = TUnitOrder::kNative) {
  const Char cr = internal::InOrder<Char>('\r', order);
  const Char lf = internal::InOrder<Char>('\n', order);
  std::basic_string<Char> result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != cr || !text.substr(i + 1).starts_with(lf)) result += text[i];
  }
  return result;
}

}  // namespace tazmir
