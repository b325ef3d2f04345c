// MIME character set names, in any letter case.
#pragma once

#include <optional>
#include <string_view>

namespace tazmir {

class Encoding;

[[nodiscard]] std::optional<int> FindCodePage(std::string_view charset_name);

// Never fails: an unknown name, or one that this system cannot convert, gives UTF-8.
[[nodiscard]] const Encoding& GetEncodingByCharset(std::string_view charset_name);

}  // namespace tazmir
