// What the redirect listener reads of a browser's request, and what it answers.
#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// A request head larger than this is not read to its end.
inline constexpr size_t kMaxRequestHeadSize = 1024 * 1024;

// Whether the bytes begin with "GET ".
[[nodiscard]] bool IsGetRequestLine(ByteView data);

// Where the blank line that ends a request head begins; npos while it has not arrived.
[[nodiscard]] size_t FindHeaderEnd(ByteView data);

// The query of the request line's target, without "?" and fragment; empty when there is none.
// Header fields play no part.
[[nodiscard]] std::string ParseRequestTarget(std::string_view request);

// A page that sends the browser on to `url`: at once, or after ten seconds with a word to the user.
[[nodiscard]] std::string ResponsePage(std::string_view url, bool immediate);

}  // namespace tazmir
