// Moves between memory and SSE registers, for the x86-64 paths.
#pragma once

#include <immintrin.h>

namespace tazmir::x86 {

[[nodiscard]] inline __m128i Load(const void* source) {
  return _mm_loadu_si128(static_cast<const __m128i*>(source));
}

inline void Store(void* dest, __m128i value) {
  _mm_storeu_si128(static_cast<__m128i*>(dest), value);
}

[[nodiscard, gnu::target("ssse3")]] inline __m128i Reversed(__m128i bytes) {
  return _mm_shuffle_epi8(bytes,
                          _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

}  // namespace tazmir::x86
