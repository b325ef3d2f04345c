// Header values of the form "main; name=value; name=value".
#pragma once

#include <string>
#include <string_view>

namespace tazmir {

// Whose rules say which characters put a parameter's value in quotes.
enum class TVxHeaderQuotingType { qtPlain, qtRFC822, qtMIME, qtHTTP };

// `kind` is a whole media type, or only the part before its "/". Letter case does not count.
[[nodiscard]] bool MediaTypeIs(std::string_view media_type, std::string_view kind);

// What comes before the parameters, trimmed.
[[nodiscard]] std::string_view GetHeaderMainValue(std::string_view header);

// The last parameter of that name as it is written, with its quotes and escapes; or empty.
[[nodiscard]] std::string GetHeaderParam(std::string_view header, std::string_view name,
                                         TVxHeaderQuotingType quoting);

// Replaces or adds the parameter, or removes it for an empty value. The result has "; " between its
// parameters, and none that is malformed. An empty header stays empty.
[[nodiscard]] std::string SetHeaderParam(std::string_view header, std::string_view name,
                                         std::string_view value, TVxHeaderQuotingType quoting);

}  // namespace tazmir
