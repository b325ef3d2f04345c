/*
 * Multiplies column by column with the carry-less instruction, keeping the upper half of each sum
 * for the next column.
 */
#if defined(__x86_64__)

#include <wmmintrin.h>

#include <algorithm>

#include "security/crypto/bigint/gf2.h"

namespace tazmir {

[[gnu::target("pclmul")]] void GF2MultiplyLimbsClmul(LimbSpan product, LimbView a, LimbView b) {
  const auto load = [](Limb limb) { return _mm_cvtsi64_si128(static_cast<long long>(limb)); };
  __m128i sum = _mm_setzero_si128();
  for (size_t column = 0; column < product.size(); ++column) {
    const size_t end = column + 1;
    // The bounds keep both indices inside: with lengths 2 and 3, column 3 has only a[1] * b[2].
    for (size_t i = end - std::min(end, b.size()); i < std::min(end, a.size()); ++i)
      sum ^= _mm_clmulepi64_si128(load(a[i]), load(b[column - i]), 0);
    product[column] = static_cast<Limb>(_mm_cvtsi128_si64(sum));
    sum = _mm_srli_si128(sum, sizeof(Limb));
  }
}

}  // namespace tazmir

#endif
