#include "security/http/headers/web_header_collection.h"

#include <algorithm>
#include <array>

#include "foundation/text/strings.h"
#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr std::array<std::string_view, 19> kProtectedNames = {
    "Accept",    "Cache-Control",    "Connection", "Content-Length", "Content-Type",      "Cookie",
    "Date",      "Expect",           "From",       "Host",           "If-Modified-Since", "Port",
    "Pragma",    "Proxy-Connection", "Range",      "Referer",        "Transfer-Encoding", "Upgrade",
    "User-Agent"};

}  // namespace

std::string TVxWebHeaderCollection::GetTextWithSeparator(std::string_view separator) const {
  std::string text;
  for (const auto& [name, value] : *this) text += Format("%s%s%s\r\n", name, separator, value);
  return text;
}

void TVxWebHeaderCollection::SetNameValueText(std::string_view text) {
  const std::string lines = ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
  Clear();
  for (std::string_view rest = lines; !rest.empty();) {
    std::string_view value = ExtractFirstWord(rest, "\n");
    const std::string_view name = ExtractFirstWord(value, "=");
    Add(name, value);
  }
}

std::string TVxWebHeaderCollection::GetJoinedValues(std::string_view name) const {
  std::string list;
  std::string_view separator;
  for (const TStrValueItem& field : *this) {
    if (!SameText(field.Key, name)) continue;
    list.append(separator).append(field.Value);
    separator = ", ";
  }
  return list;
}

void TVxWebHeaderCollection::RemoveAll(std::string_view name) {
  while (const auto index = IndexOf(name)) Delete(*index);
}

void TVxWebRequestHeaderCollection::CheckItem(std::string_view name, std::string_view value) {
  if (OnCheckHeader) return OnCheckHeader(name, value);
  const auto is_name = [name](std::string_view other) { return SameText(name, other); };
  if (std::ranges::any_of(kProtectedNames, is_name)) {
    throw Exception(
        Format("The '%s' header must be modified using the appropriate property or method", name));
  }
}

}  // namespace tazmir
