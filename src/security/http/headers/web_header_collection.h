#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/collections/value_list.h"

namespace tazmir {

// Header fields in their order. A name may repeat; look-ups ignore its case and find the first.
class TVxWebHeaderCollection : public TStrValueStringList {
 public:
  // A line for each field: name, separator, value, CR LF.
  [[nodiscard]] std::string GetTextWithSeparator(std::string_view separator) const;
  [[nodiscard]] std::string GetHeadersText() const { return GetTextWithSeparator(": "); }
  [[nodiscard]] std::string GetNameValueText() const { return GetTextWithSeparator("="); }

  // Replaces the fields by name=value lines. A line without "=" is a name.
  void SetNameValueText(std::string_view text);

  // The values of all fields of that name, as the one comma-separated list that they stand for.
  [[nodiscard]] std::string GetJoinedValues(std::string_view name) const;

  void RemoveAll(std::string_view name);
};

using TVxWebResponseHeaderCollection = TVxWebHeaderCollection;

// A request's custom fields. Adding one that the request writes from an option raises.
class TVxWebRequestHeaderCollection : public TVxWebHeaderCollection {
 public:
  // Takes the place of that check, and refuses a field by raising.
  std::function<void(std::string_view name, std::string_view value)> OnCheckHeader;

 protected:
  void CheckItem(std::string_view name, std::string_view value) override;
};

}  // namespace tazmir
