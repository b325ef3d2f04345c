#pragma once

#include <chrono>
#include <functional>

namespace tazmir {

using TInstant = std::chrono::steady_clock::time_point;

// Where code that waits or expires things reads the time, so that a test can move it by hand.
using TClock = std::function<TInstant()>;

[[nodiscard]] inline TInstant SteadyNow() { return std::chrono::steady_clock::now(); }

}  // namespace tazmir
