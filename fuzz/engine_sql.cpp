// Rewriting a statement for the engine leaves a marker for each parameter, and no "?".
#include "engine/access/provider.h"
#include "engine/access/sql_text.h"
#include "runtime/bytes.h"
#include "runtime/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  const std::string_view sql = AsText({data, size});

  TEngineSQL parsed;
  try {
    parsed = ParseEngineSQL(sql, kAdoNetSQLInfo, /*scan_params=*/true);
  } catch (const Exception&) {
    return 0;  // A control character.
  }
  const TEngineSQL again = ParseEngineSQL(parsed.Text, kAdoNetSQLInfo, /*scan_params=*/true);
  TAZMIR_CHECK(again.Text == parsed.Text && again.ParamNames == parsed.ParamNames);

  (void)RemoveConditions(parsed.Text, kAdoNetSQLInfo);
  return 0;
}
