// Dates from HTTP headers and timestamps with a zone.

#include <cstdlib>

#include "foundation/time/http_date.h"
#include "foundation/time/sql_timestamp.h"
#include "runtime/bytes.h"
#include "runtime/exception.h"

using namespace tazmir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText({data, size});

  (void)HttpDateToLocalDateTime(text);
  const TDateTime date = HttpDateToDateTime(text);
  // Only dates after 1 January 1001 are written and read back, so the text always has a year of
  // four digits.
  const bool has_four_digit_year = date > EncodeDateTime({1001, 1, 1});
  if (has_four_digit_year && HttpDateToDateTime(DateTimeToHttpDate(date)) != date) std::abort();

  try {
    const TSQLTimeStampOffset zoned = StrToSQLTimeStampOffset(text);
    // A time and its UTC form are the same moment: 12:00 at +02:00 must compare equal to 10:00 at
    // +00:00.
    if (CompareSQLTimeStampOffset(zoned, {SQLTimeStampOffsetToUTC(zoned)}) != 0) std::abort();
  } catch (const EConvertError&) {
  }
  return 0;
}
