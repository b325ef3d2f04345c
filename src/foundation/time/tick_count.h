// Milliseconds since some fixed moment. Setting the system's clock does not move them.
#pragma once

#include <cstdint>

#include "runtime/clock.h"

namespace tazmir {

[[nodiscard]] inline uint64_t GetTickCount64() {
  return std::chrono::floor<std::chrono::milliseconds>(SteadyNow().time_since_epoch()).count();
}

// Wraps around after 49 days; GetTickInterval is right across one wrap.
[[nodiscard]] inline uint32_t GetTickCount() { return static_cast<uint32_t>(GetTickCount64()); }

[[nodiscard]] constexpr uint32_t GetTickInterval(uint32_t start, uint32_t end) {
  return end - start;
}
[[nodiscard]] constexpr uint64_t GetTickInterval64(uint64_t start, uint64_t end) {
  return end - start;
}

}  // namespace tazmir
