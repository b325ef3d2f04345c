#include "security/transport/http_exception.h"

#include <algorithm>
#include <array>

#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr std::array kStatusNumbers = {
#define TAZMIR_HTTP_STATUS(name, number) number,
#include "security/transport/http_status.inc"
#undef TAZMIR_HTTP_STATUS
};

}  // namespace

int HttpStatusNumber(TVxHttpStatusCode code) { return kStatusNumbers[ToUnderlying(code)]; }

TVxHttpStatusCode HttpStatusCodeOf(int number) {
  const auto found = std::ranges::find(kStatusNumbers, number);
  if (found == kStatusNumbers.end()) return TVxHttpStatusCode::scUnknown;
  return static_cast<TVxHttpStatusCode>(found - kStatusNumbers.begin());
}

}  // namespace tazmir
