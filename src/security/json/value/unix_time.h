// The date-time of a JSON or BSON tree, in the form BSON stores.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "runtime/date_time.h"

namespace tazmir {

// Milliseconds since 1970-01-01 00:00, without a zone. Every 64-bit count is one, so a BSON
// document reads and writes back unchanged even where its date-time lies far outside the years 1
// to 9999. Only those years have a TDateTime and a text; beyond them the text writer and the
// conversion to a variant refuse the value.
struct TUnixTimeMs {
  // A new one is 1899-12-30, as a new TDateTime is.
  int64_t milliseconds = int64_t{kDateTimeEpoch.value - kUnixEpoch.value} * kMillisecondsPerDay;
  auto operator<=>(const TUnixTimeMs&) const = default;
};

// Nothing outside the years 1 to 9999.
[[nodiscard]] std::optional<TTimeStamp> TryToTimeStamp(TUnixTimeMs value);
[[nodiscard]] TUnixTimeMs ToUnixTimeMs(TTimeStamp stamp);

}  // namespace tazmir
