// Dates and times as the engine exchanges them, in ticks, and as the database holds them, in the
// ISO 8601 texts that SQLite's own date functions read. What is no moment of the years 1 to 9999
// raises EConvertError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/abi/codes.h"

namespace tazmir::standin {

// "2024-02-29 13:05:00", then a fraction unless it is zero, then the offset if one is given.
[[nodiscard]] std::string FormatMoment(int64_t ticks, std::optional<int32_t> offset_minutes = {});

// A date, a time, or both. A time alone falls on 1899-12-30; without an offset the zone is UTC.
[[nodiscard]] TZoned<int64_t> ParseMoment(std::string_view text);

[[nodiscard]] int64_t UtcTicks(TZoned<int64_t> moment);

// To and from days since 1899-12-30.
[[nodiscard]] double TicksToDays(int64_t ticks);
[[nodiscard]] int64_t DaysToTicks(double days);

}  // namespace tazmir::standin
