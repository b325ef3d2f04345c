#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace tazmir {

// A version such as HTTP's 1.1. A negative Build or Revision is absent.
struct TVxVersion {
  int Major = 0;
  int Minor = 0;
  int Build = -1;
  int Revision = -1;

  // Two to four numbers between dots, of which an empty one is 0. Raises EConvertError.
  [[nodiscard]] static TVxVersion Parse(std::string_view text);
  [[nodiscard]] std::string ToString() const;

  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 reports defaulted <=> falsely.
  auto operator<=>(const TVxVersion&) const = default;
};

}  // namespace tazmir
