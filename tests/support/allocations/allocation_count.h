#pragma once

#include <cstddef>

namespace tazmir::test {

// How often this thread has called operator new.
[[nodiscard]] size_t AllocationCount();

}  // namespace tazmir::test
