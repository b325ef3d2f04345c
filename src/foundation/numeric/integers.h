#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace tazmir {

// Exact up to 10 to the power 22; infinity beyond the range of a double.
[[nodiscard]] constexpr double IntPower10(unsigned exponent) {
  constexpr unsigned kStep = 18;
  int64_t rest = 1;
  for (unsigned i = 0; i < exponent % kStep; ++i) rest *= 10;
  long double power = 1;
  for (unsigned i = 0; i < exponent / kStep && power < HUGE_VALL; ++i) power *= 1e18L;
  return static_cast<double>(power * rest);
}

// A divisor of `value` that does not exceed `limit`, put together greedily from the primes 7 to 2.
[[nodiscard]] constexpr int64_t LargestSmoothDivisor(int64_t value, int64_t limit) {
  int64_t divisor = 1;
  for (const int prime : {7, 5, 3, 2}) {
    while (value > 1 && value % prime == 0 && divisor * prime <= limit) {
      divisor *= prime;
      value /= prime;
    }
  }
  return divisor;
}

}  // namespace tazmir
