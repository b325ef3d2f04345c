#pragma once

#include <string>
#include <string_view>

#include "foundation/collections/value_list.h"

namespace tazmir {

// Headers in the order in which they came. A name may occur more than once; the first counts. It
// checks nothing, so its text is not fit to be sent as it is. Not thread-safe.
class TVxHeaderList : public TStrValueStringList {
 public:
  // An empty value removes the header.
  void SetValue(std::string_view name, std::string_view value) override;

  // A line for each header, ended by CR LF.
  [[nodiscard]] std::string GetTextWithSeparator(std::string_view separator) const;
  [[nodiscard]] std::string GetHeadersText() const { return GetTextWithSeparator(": "); }
  [[nodiscard]] std::string GetNameValueText() const { return GetTextWithSeparator("="); }

  // Replaces all headers, as one update. A line that is not "name=value" is a name alone.
  void SetNameValueText(std::string_view text);

  [[nodiscard]] std::string GetHeaderLine(size_t index) const {
    return GetKey(index) + ": " + GetValueFromIndex(index);
  }
};

}  // namespace tazmir
