#include "security/json/object/date_text.h"

#include <algorithm>

#include "runtime/date_text.h"
#include "runtime/number_text.h"

namespace tazmir {

std::string JSONDateTimeToStr(TDateTime value) {
  return FormatDateTime("yyyy-mm-dd'T'hh:nn:ss'.000'", value);
}

TDateTime JSONStrToDateTime(std::string_view text) {
  if (text.empty()) return {};
  const auto field = [text](size_t offset, size_t digits = 2) {
    return StrToInt(text.substr(std::min(offset, text.size()), digits));
  };
  const TDateFields date{field(0, 4), field(5), field(8)};
  return EncodeDateTime(date, {field(11), field(14), field(17)});
}

}  // namespace tazmir
