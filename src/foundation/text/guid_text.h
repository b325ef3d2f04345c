#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/guid.h"

namespace tazmir {

// In upper case: 38 characters with braces, 36 without.
[[nodiscard]] inline std::string GUIDToText(const TGUID& guid, bool with_braces) {
  const std::string text = GUIDToString(guid);
  return with_braces ? text : text.substr(1, kGuidTextSize - 2);
}

// Reads only the form in braces.
[[nodiscard]] inline std::optional<TGUID> TryStrToGUIDValue(std::string_view text) {
  return TryStringToGUID(text);
}

}  // namespace tazmir
