#include "security/crypto/cipher/chacha20_x86.h"

#ifdef __x86_64__

#include "security/crypto/bytes/x86_vector.h"

#define TAZMIR_AVX2 [[gnu::target("avx2")]]

namespace tazmir::x86 {
namespace {

constexpr size_t kLanes = 8;

// The same word of eight successive blocks.
using Lanes = uint32_t __attribute__((vector_size(4 * kLanes)));

// AVX2 has no rotation. Where whole bytes move, one shuffle takes the place of two shifts and an
// OR.
struct RotateLanes {
  TAZMIR_AVX2 void operator()(Lanes& words, int distance) const {
    if (distance % 8 != 0) {
      words = words << distance | words >> (32 - distance);
      return;
    }
    const Lanes word_starts = Lanes{0, 4, 8, 12, 0, 4, 8, 12} * 0x01010101;
    const Lanes sources = word_starts + std::rotl(0x03020100u, distance);
    words = Lanes(_mm256_shuffle_epi8(__m256i(words), __m256i(sources)));
  }
};

// XORs four successive words into each of the eight blocks. The unpack instructions transpose each
// half of a vector by itself, so every row holds the words of two blocks that are four apart.
TAZMIR_AVX2 [[gnu::always_inline]] inline void XorFourWords(const Lanes* words, uint8_t* dest) {
  const auto a = __m256i(words[0]), b = __m256i(words[1]);
  const auto c = __m256i(words[2]), d = __m256i(words[3]);
  const __m256i ab_low = _mm256_unpacklo_epi32(a, b), ab_high = _mm256_unpackhi_epi32(a, b);
  const __m256i cd_low = _mm256_unpacklo_epi32(c, d), cd_high = _mm256_unpackhi_epi32(c, d);
  const __m256i rows[] = {
      _mm256_unpacklo_epi64(ab_low, cd_low), _mm256_unpackhi_epi64(ab_low, cd_low),
      _mm256_unpacklo_epi64(ab_high, cd_high), _mm256_unpackhi_epi64(ab_high, cd_high)};
#pragma GCC unroll 4
  for (size_t i = 0; i < 4; ++i) {
    uint8_t* first = dest + chacha20::kBlockSize * i;
    uint8_t* second = first + chacha20::kBlockSize * 4;
    Store(first, Load(first) ^ _mm256_castsi256_si128(rows[i]));
    Store(second, Load(second) ^ _mm256_extracti128_si256(rows[i], 1));
  }
}

}  // namespace

TAZMIR_AVX2 [[gnu::flatten]] ByteSpan ApplyChaCha20(chacha20::State& state, ByteSpan data) {
  std::array<Lanes, 16> words;
  for (; data.size() >= sizeof words; data = data.subspan(sizeof words)) {
#pragma GCC unroll 16
    for (size_t i = 0; i < words.size(); ++i) words[i] = Lanes{} + state[i];
    words[chacha20::kCounterWord] += Lanes{0, 1, 2, 3, 4, 5, 6, 7};
    chacha20::RunBlockFunction(words, RotateLanes());
#pragma GCC unroll 4
    for (size_t i = 0; i < words.size(); i += 4) XorFourWords(&words[i], &data[4 * i]);
    state[chacha20::kCounterWord] += kLanes;
  }
  return data;
}

}  // namespace tazmir::x86

#endif
