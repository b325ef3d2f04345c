/*
 * Parses dotted version numbers in a single pass and writes them back without the absent ones.
 */
#include "security/http/text/version.h"

#include <array>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {

TVxVersion TVxVersion::Parse(std::string_view text) {
  constexpr int kLargestNumber = 0x7FFFFFF;
  const auto require = [](bool condition) {
    if (!condition) throw EConvertError("Invalid version format");
  };

  std::array numbers = {0, -1, -1, -1};
  size_t current = 0;
  for (const char c : text) {
    if (c == '.') {
      require(++current < numbers.size());
      // The dot alone makes a number present, so "1." is 1.0, while "1.1" leaves the last two at
      // -1.
      numbers[current] = 0;
    } else {
      require(IsDigit(c));
      numbers[current] = numbers[current] * 10 + (c - '0');
      // Checking after each digit keeps the next step within an int: 134217727 * 10 + 9 is
      // 1342177279.
      require(numbers[current] <= kLargestNumber);
    }
  }
  require(current > 0);
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::string TVxVersion::ToString() const {
  std::string text = Format("%d.%d", Major, Minor);
  for (const int number : {Build, Revision}) {
    if (number >= 0) text += Format(".%d", number);
  }
  return text;
}

}  // namespace tazmir
