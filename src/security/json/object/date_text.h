// Dates as the object serializers exchange them: "2021-03-04T05:06:07.000".
#pragma once

#include <string>
#include <string_view>

#include "runtime/date_time.h"

namespace tazmir {

// Drops the milliseconds.
[[nodiscard]] std::string JSONDateTimeToStr(TDateTime value);

// Takes the six numbers by their positions, and ignores milliseconds and a zone. The empty text is
// day 0. Raises EConvertError.
[[nodiscard]] TDateTime JSONStrToDateTime(std::string_view text);

}  // namespace tazmir
