#include "security/base/background_call.h"

#include <cstdio>

#include "runtime/exception.h"

namespace tazmir {

bool CallAndReport(const TCallback<void()>& handler) noexcept {
  const auto report = [](const char* message) {
    std::fprintf(stderr, "Unhandled exception in an event handler: %s\n", message);
  };
  try {
    handler();
    return true;
  } catch (const EAbort&) {
    // Given up on purpose.
  } catch (const std::exception& error) {
    report(error.what());
  } catch (...) {
    report("unknown error");
  }
  return false;
}

}  // namespace tazmir
