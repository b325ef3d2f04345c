// Docstrings break their lines with CR LF. The suffix _doc lets the source keep plain ones:
//
//   inline constexpr auto kClose = R"(Closes it.
//
//   SYNTAX
//
//       close())"_doc;
#pragma once

#include <array>
#include <cstddef>

namespace tazmir::doc {

template <size_t Size>
struct TLiteral {
  consteval TLiteral(const char (&literal)[Size]) : text(std::to_array(literal)) {}

  [[nodiscard]] consteval size_t SizeWithCr() const {
    size_t size = Size;
    for (char c : text) size += c == '\n';
    return size;
  }

  std::array<char, Size> text;
};

template <TLiteral Literal>
inline constexpr auto kWithCr = [] {
  std::array<char, Literal.SizeWithCr()> result{};
  for (size_t size = 0; char c : Literal.text) {
    if (c == '\n') result[size++] = '\r';
    result[size++] = c;
  }
  return result;
}();

template <TLiteral Literal>
consteval const char* operator""_doc() {
  return kWithCr<Literal>.data();
}

}  // namespace tazmir::doc
