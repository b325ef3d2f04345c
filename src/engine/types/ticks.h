// The one crossing between the engine's ticks and this side's dates and times. A value outside the
// years 1 to 9999 raises EConvertError.
#pragma once

#include <cstdint>

#include "engine/abi/codes.h"
#include "runtime/date_time.h"
#include "runtime/sql_timestamp_record.h"

namespace tazmir {

// The calendar's last millisecond is cut rather than rounded into the year 10000.
[[nodiscard]] TDateTime TicksToDateTime(int64_t ticks);
// Rounds to milliseconds, a half to the even one.
[[nodiscard]] int64_t DateTimeToTicks(TDateTime value);

// These are exact to the microsecond. The blank record counts as 1899-12-30.
[[nodiscard]] TSQLTimeStamp TicksToSQLTimeStamp(int64_t ticks);
[[nodiscard]] int64_t SQLTimeStampToTicks(const TSQLTimeStamp& value);
[[nodiscard]] TSQLTimeStampOffset TicksToSQLTimeStampOffset(TZoned<int64_t> ticks);
[[nodiscard]] TZoned<int64_t> SQLTimeStampOffsetToTicks(const TSQLTimeStampOffset& value);

}  // namespace tazmir
