// Any text either splits into pairs or is refused, and any value survives being written and read.
#include "foundation/connstring/connection_string_text.h"
#include "runtime/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  const std::string_view text = AsText({data, size});
  try {
    (void)ParseToList(text);
  } catch (const Exception&) {
  }

  const std::string_view first = text.substr(0, size / 2);
  const std::string_view second = text.substr(size / 2);
  const auto pairs = ParseToList("a=" + QuoteValue(first) + ";b=" + QuoteValue(second));
  TAZMIR_CHECK(pairs.size() == 2 && pairs[0].Value == first && pairs[1].Value == second);
  return 0;
}
