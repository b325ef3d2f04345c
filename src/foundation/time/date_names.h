// The names of days, months and zones that dates in mail and HTTP headers use. Letter case is
// ignored.
#pragma once

#include <string_view>

namespace tazmir {

// 1 for "Sun" to 7 for "Sat", else 0.
[[nodiscard]] int DayOfWeekByName(std::string_view name);

// 1 to 12 for an abbreviation in English or one of several other European languages, else 0.
[[nodiscard]] int MonthByName(std::string_view name);

// Such as "+0530"; "-0000" for an unknown zone. An abbreviation that several zones share has one
// fixed meaning, and it is not always the best known: CST and EST are the Australian ones.
[[nodiscard]] std::string_view ZoneAbbrevToOffset(std::string_view abbreviation);

}  // namespace tazmir
