#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "runtime/bytes.h"
#include "security/crypto/bytes/cpu_features.h"

namespace tazmir::test {

// A fixture whose tests run once with the processor's own instructions and once without.
class BothPaths : public testing::TestWithParam<bool> {
 protected:
  BothPaths() {
    if (GetParam()) portable_.emplace();
  }

 private:
  std::optional<TPortableScope> portable_;
};

#define INSTANTIATE_FOR_BOTH_PATHS(Suite)            \
  INSTANTIATE_TEST_SUITE_P(, Suite, testing::Bool(), \
                           [](const auto& path) { return path.param ? "Portable" : "Processor"; })

// Bytes without a pattern, the same for the same seed.
inline TBytes Noise(size_t size, unsigned seed = 0) {
  std::mt19937 generator(seed);
  TBytes bytes(size);
  for (uint8_t& byte : bytes) byte = generator();
  return bytes;
}

// Hands all of `data` to `take`, in pieces whose sizes are random multiples of `unit`.
template <class Span, class Take>
void InRandomPieces(Span data, size_t unit, Take take) {
  std::mt19937 generator(data.size());
  while (!data.empty()) {
    const size_t size = std::min(data.size(), generator() % 300 / unit * unit);
    take(data.first(size));
    data = data.subspan(size);
  }
}

}  // namespace tazmir::test
