// Exact numbers cross the engine boundary as texts.
#pragma once

#include <string>
#include <string_view>

#include "runtime/utf.h"

namespace tazmir {

// The separator that the engine is told to use. It is this side's too.
inline constexpr char AdoNetDecimalSeparator = '.';

// An engine that writes a comma all the same is understood.
[[nodiscard]] inline std::string DecimalTextFromEngine(std::u16string_view text) {
  std::string number = ToUtf8(text);
  const size_t separator = number.find_first_of(",.");
  if (separator != std::string::npos) number[separator] = AdoNetDecimalSeparator;
  return number;
}

}  // namespace tazmir
