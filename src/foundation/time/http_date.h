// Dates as HTTP and mail headers write them.
#pragma once

#include <string>
#include <string_view>

#include "runtime/date_time.h"

namespace tazmir {

// Reads the three forms of RFC 9110 and their common relatives, and gives the clock time as it is
// written, whatever its zone. Never raises: a text that cannot be read gives 0.
[[nodiscard]] TDateTime HttpDateToDateTime(std::string_view text);

// The same moment in local time. A zone that is missing, unknown or malformed counts as UTC.
[[nodiscard]] TDateTime HttpDateToLocalDateTime(std::string_view text);

// "Sun, 06 Nov 1994 08:49:37 GMT". The value must be in UTC already.
[[nodiscard]] std::string DateTimeToHttpDate(TDateTime utc);

// "Sun, 6 Nov 1994 08:49:37 +0100", with the local zone's present offset.
[[nodiscard]] std::string DateTimeToHttpDateLocal(TDateTime local, bool allow_gmt);

// "-0530" for -330. Zero is "GMT" where that is allowed.
[[nodiscard]] std::string FormatZoneSuffix(int minutes, bool allow_gmt);

}  // namespace tazmir
