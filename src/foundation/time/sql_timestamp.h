// Checks, conversions and zone arithmetic of the SQL timestamp records.
//
// Fractions are microseconds. What raises here raises EConvertError, unless it says otherwise.
// The formatter is SQLTimeStampToStr in runtime/date_text.h.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/format_settings.h"
#include "runtime/sql_timestamp_record.h"

namespace tazmir {

class Variant;

[[nodiscard]] constexpr bool IsSQLTimeStampBlank(const TSQLTimeStamp& value) {
  return value == TSQLTimeStamp();
}
[[nodiscard]] constexpr bool IsSQLTimeStampOffsetBlank(const TSQLTimeStampOffset& value) {
  return value == TSQLTimeStampOffset();
}

// -1, 0 or 1. Values with a zone are compared as instants.
[[nodiscard]] int CompareSQLTimeStamp(const TSQLTimeStamp& a, const TSQLTimeStamp& b);
[[nodiscard]] int CompareSQLTimeStampOffset(const TSQLTimeStampOffset& a,
                                            const TSQLTimeStampOffset& b);

// A real date and time in a zone from -12:59 to +14:00.
[[nodiscard]] bool IsValidSQLTimeStampOffset(const TSQLTimeStampOffset& value);

// These raise, and allow more: a date that is all zeros, and zones down to -14:00.
void CheckSQLTimeStamp(const TSQLTimeStamp& value);
void CheckSQLTimeStampOffset(const TSQLTimeStampOffset& value);

// The clock time, cut to milliseconds; the zone is not applied. Blank gives 0, invalid raises.
[[nodiscard]] TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& value);
[[nodiscard]] TDateTime SQLTimeStampOffsetToDateTime(const TSQLTimeStampOffset& value);

// Without a zone given, the local zone's present offset is taken.
[[nodiscard]] TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime value);
[[nodiscard]] TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime value);
[[nodiscard]] TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime value, int zone_hour,
                                                               int zone_minute);

// Subtract or add the zone's offset. They raise when that leaves the years 1 to 9999.
[[nodiscard]] TSQLTimeStamp SQLTimeStampOffsetToUTC(const TSQLTimeStampOffset& value);
[[nodiscard]] TSQLTimeStamp UTCToSQLTimeStampOffsetLocal(const TSQLTimeStampOffset& value);

// Read what TryParseDateTime reads.
[[nodiscard]] std::optional<TSQLTimeStamp> TryStrToSQLTimeStamp(
    std::string_view text, const TFormatSettings& settings = kDefaultFormatSettings);
[[nodiscard]] TSQLTimeStamp StrToSQLTimeStamp(std::string_view text);

// The same, with an optional zone such as " -03:30" after the time. Even the Try form raises for a
// zone whose digits cannot be read. The record cannot tell -00:30 from +00:30.
[[nodiscard]] std::optional<TSQLTimeStampOffset> TryStrToSQLTimeStampOffset(std::string_view text);
[[nodiscard]] TSQLTimeStampOffset StrToSQLTimeStampOffset(std::string_view text);

// The microseconds written after the seconds; 0 when the text is no date and time.
[[nodiscard]] uint32_t ParseFractions(std::string_view text,
                                      const TFormatSettings& settings = kDefaultFormatSettings);

// Unlike the constructors of Variant, these check the record.
[[nodiscard]] Variant VarSQLTimeStampCreate(const TSQLTimeStamp& value = {});
[[nodiscard]] Variant VarSQLTimeStampOffsetCreate(const TSQLTimeStampOffset& value = {});

// Take the record's own kind, a date or a double, and give the blank record for Empty and Null. The
// second also reads a text. Any other kind raises EVariantError.
[[nodiscard]] TSQLTimeStamp VarToSQLTimeStamp(const Variant& value);
[[nodiscard]] TSQLTimeStampOffset VarToSQLTimeStampOffset(const Variant& value);

}  // namespace tazmir
