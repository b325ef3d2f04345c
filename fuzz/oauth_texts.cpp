// What a browser and an identity provider send to a sign-in: the request head that the redirect
// listener reads, the query in it, and the token endpoint's answer.

#include <cstdlib>

#include "engine/oauth/oauth_texts.h"
#include "engine/oauth/redirect_request.h"
#include "runtime/exception.h"

using namespace tazmir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView input(data, size);
  const std::string_view text = AsText(input);

  (void)IsGetRequestLine(input);
  const size_t head_end = FindHeaderEnd(input);
  if (head_end != std::string_view::npos && head_end + 4 > size) std::abort();
  const std::string query = ParseRequestTarget(text);
  if (query.find_first_of(" #\r\n") != std::string::npos) std::abort();

  // Whatever a query holds, its decoded items survive being written and read again.
  try {
    TQueryItems items;
    for (const auto& [name, value] : SplitQuery(query)) {
      items.emplace_back(GetQueryValue({{name, name}}, name), GetQueryValue({{name, value}}, name));
    }
    const TQueryItems again = ParseTokenResponse(BuildQuery(items));
    if (again != items) std::abort();
  } catch (const Exception&) {
    // A malformed escape.
  }

  try {
    (void)FindItem(ParseTokenResponse(text), "refresh_token");
  } catch (const Exception&) {
    // Malformed JSON, or a malformed escape in a form.
  }
  return 0;
}
