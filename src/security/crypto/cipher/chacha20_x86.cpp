/*
 * Makes ChaCha20 keystream for eight or sixteen blocks at once and XORs it into the data. Each of
 * the sixteen state words becomes a vector with one lane for each block, and all lanes go through
 * the shared block function together. The words of a block then lie scattered over sixteen
 * vectors, so they are transposed four by four on their way to the data. The caller must have
 * checked for AVX2, since ApplyChaCha20 tests only for AVX-512.
 */
#include "security/crypto/cipher/chacha20_x86.h"

#ifdef __x86_64__

#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/bytes/x86_vector.h"

namespace tazmir::x86 {
namespace {

// The vectors of an instruction set, and as a function object their rotation. A vector holds the
// same word of successive blocks, one in each lane.

struct Avx2 {
  using Lanes = uint32_t __attribute__((vector_size(32)));
  static constexpr Lanes kLaneNumbers = {0, 1, 2, 3, 4, 5, 6, 7};

  // There is no rotation. Where whole bytes move, one shuffle does the work of two shifts and an
  // OR.
  [[gnu::target("avx2")]] void operator()(Lanes& words, int distance) const {
    if (distance % 8 == 0) {
      // Each byte of `sources` names the byte to fetch. For a distance of 16 the rotated constant
      // is 0x01000302, and lane 1 adds 4 to each byte, which gives 0x05040706. The lane number is
      // taken modulo 4 because the shuffle works within each 128-bit half.
      const Lanes sources = kLaneNumbers % 4 * 0x04040404 + std::rotl(0x03020100u, distance);
      words = Lanes(_mm256_shuffle_epi8(__m256i(words), __m256i(sources)));
    } else {
      words = words << distance | words >> (32 - distance);
    }
  }
};

struct Avx512 {
  using Lanes = uint32_t __attribute__((vector_size(64)));
  static constexpr Lanes kLaneNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

  void operator()(Lanes& words, int distance) const {
    words = words << distance | words >> (32 - distance);
  }
};

// Transposes four lanes of four vectors, and XORs each lane into its own block.
template <class Lanes>
void XorFourWords(const Lanes* words, size_t first_lane, uint8_t* dest) {
  const auto row = [&](int i) {
    return Load(reinterpret_cast<const uint32_t*>(&words[i]) + first_lane);
  };
  const __m128i a = row(0), b = row(1), c = row(2), d = row(3);
  const __m128i ab_low = _mm_unpacklo_epi32(a, b), ab_high = _mm_unpackhi_epi32(a, b);
  const __m128i cd_low = _mm_unpacklo_epi32(c, d), cd_high = _mm_unpackhi_epi32(c, d);
  // If a to d hold words 0 to 3 of blocks 0 to 3, ab_low is a0 b0 a1 b1, and the first result is
  // a0 b0 c0 d0: the first 16 bytes of block 0.
  const __m128i lanes[] = {_mm_unpacklo_epi64(ab_low, cd_low), _mm_unpackhi_epi64(ab_low, cd_low),
                           _mm_unpacklo_epi64(ab_high, cd_high),
                           _mm_unpackhi_epi64(ab_high, cd_high)};
#pragma GCC unroll 4
  for (size_t i = 0; i < 4; ++i) {
    uint8_t* target = dest + chacha20::kBlockSize * (first_lane + i);
    Store(target, Load(target) ^ lanes[i]);
  }
}

template <class Vectors>
[[gnu::always_inline]] inline ByteSpan Apply(chacha20::State& state, ByteSpan data) {
  using Lanes = typename Vectors::Lanes;
  constexpr size_t kLanes = sizeof(Lanes) / sizeof(uint32_t);
  std::array<Lanes, 16> words;
  for (; data.size() >= sizeof words; data = data.subspan(sizeof words)) {
#pragma GCC unroll 16
    for (size_t i = 0; i < words.size(); ++i) words[i] = Lanes{} + state[i];
    // Lane n works n blocks ahead. The offset has to be in place before the block function, which
    // adds its input to the result.
    words[chacha20::kCounterWord] += Vectors::kLaneNumbers;
    chacha20::RunBlockFunction(words, Vectors());
    for (size_t lane = 0; lane < kLanes; lane += 4) {
#pragma GCC unroll 4
      // With i = 4 and lane = 8 the first target is byte 16 + 64 * 8 = 528, the second quarter of
      // block 8.
      for (size_t i = 0; i < words.size(); i += 4) XorFourWords(&words[i], lane, &data[4 * i]);
    }
    state[chacha20::kCounterWord] += kLanes;
  }
  return data;
}

// The attribute `flatten` inlines the templates here, where the instruction set is enabled.
[[gnu::target("avx2"), gnu::flatten]] ByteSpan ApplyAvx2(chacha20::State& state, ByteSpan data) {
  return Apply<Avx2>(state, data);
}

[[gnu::target("avx512f"), gnu::flatten]] ByteSpan ApplyAvx512(chacha20::State& state,
                                                              ByteSpan data) {
  return Apply<Avx512>(state, data);
}

}  // namespace

ByteSpan ApplyChaCha20(chacha20::State& state, ByteSpan data) {
  // This leaves fewer than 1024 bytes, of which the AVX2 pass can still take one batch of 512.
  if (HasCpuFeature(CpuFeature::kAvx512)) data = ApplyAvx512(state, data);
  return ApplyAvx2(state, data);
}

}  // namespace tazmir::x86

#endif
