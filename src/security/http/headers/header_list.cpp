#include "security/http/headers/header_list.h"

#include <algorithm>

#include "runtime/format.h"

namespace tazmir {

void TVxHeaderList::SetValue(std::string_view name, std::string_view value) {
  value.empty() ? Remove(name) : TStrValueStringList::SetValue(name, value);
}

std::string TVxHeaderList::GetTextWithSeparator(std::string_view separator) const {
  std::string text;
  for (const TStrValueItem& header : *this)
    text += Format("%s%s%s\r\n", header.Key, separator, header.Value);
  return text;
}

void TVxHeaderList::SetNameValueText(std::string_view text) {
  TStrValueStringList headers;
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    text.remove_prefix(line.size());
    text.remove_prefix(text.starts_with("\r\n") ? 2 : std::min<size_t>(text.size(), 1));

    const size_t mark = line.find('=');
    if (mark == 0 || mark == std::string_view::npos) {
      headers.Add(line, "");
    } else {
      headers.Add(line.substr(0, mark), line.substr(mark + 1));
    }
  }
  Assign(headers);
}

}  // namespace tazmir
