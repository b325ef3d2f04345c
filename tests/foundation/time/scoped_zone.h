#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tazmir::test {

// Sets the local time zone for a scope. No other thread may run meanwhile.
class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    Set(zone);
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;
  ~ScopedZone() { Set(previous_ ? previous_->c_str() : nullptr); }

 private:
  static void Set(const char* zone) {
    zone ? ::setenv("TZ", zone, 1) : ::unsetenv("TZ");
    ::tzset();
  }

  std::optional<std::string> previous_;
};

}  // namespace tazmir::test
