// Any text, as a filter and as a sort order, is applied or refused, and the count stays true.
#include "dataaccess/memory/table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  const std::string_view text = AsText({data, size});

  test::Table table{{"Qty", dtInt64},     {"Price", dtDouble}, {"Name", dtAnsiStringRef},
                    {"Born", dtDateTime}, {"Done", dtBoolean}, {"Sum", dtBCD},
                    {"Notes", dtWideMemo}};
  table.Append({5, 2.5, "Aé😀", TDateTime{43831.5}, true, TCurrency{15000}, "12"});
  // This row holds extremes: the smallest and largest 64-bit integers, a huge double, an empty
  // string and a date before the epoch.
  table.Append({INT64_MIN, 1E308, "", TDateTime{-1.25}, false, TCurrency{INT64_MAX}, "\t"});
  table.Append({});

  // Both settings act on one table, so a sort order that was accepted is still in force when the
  // filter is applied.
  for (const auto apply : {&TMemData::SetIndexFieldNames, &TMemData::SetFilterText}) {
    try {
      (table.*apply)(text);
    } catch (const EAssertionFailed&) {
      // Caught ahead of Exception, or a failed assertion would count as a refusal.
      throw;
    } catch (const Exception&) {
      continue;
    }
    int count = 0;
    table.SetToBegin();
    for (table.GetNextRecord({}); !table.GetEof(); table.GetNextRecord({})) {
      // Record numbers start at 1 and rise by one in the order of reading.
      TAZMIR_CHECK(table.GetRecordNo() == ++count);
    }
    TAZMIR_CHECK(count == table.GetRecordCount());
  }
  return 0;
}
