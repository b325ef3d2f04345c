#include "security/crypto/hash/sha_x86.h"

#ifdef __x86_64__

#include "security/crypto/bytes/x86_vector.h"
#include "security/crypto/hash/constants.h"

#define TAZMIR_SHA_NI [[gnu::target("sha,sse4.1")]]

namespace tazmir::x86 {
namespace {

constexpr size_t kBlockSize = 64;

// Takes the words in the order in which the instructions' manual names them: the highest first.
__m128i Pack(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth) {
  return _mm_set_epi32(first, second, third, fourth);
}

void Unpack(__m128i words, uint32_t& first, uint32_t& second, uint32_t& third, uint32_t& fourth) {
  const auto lanes = LoadUnaligned<std::array<uint32_t, 4>>(&words);
  first = lanes[3], second = lanes[2], third = lanes[1], fourth = lanes[0];
}

// Twenty rounds, four at a time. The instruction wants the number of the stage as a constant.
// `earlier` is `abcd` as it was four rounds ago, whose first word has since become e.
template <int kStage>
TAZMIR_SHA_NI [[gnu::always_inline]] inline void Sha1Stage(__m128i& abcd, __m128i& earlier,
                                                           __m128i (&w)[4]) {
#pragma GCC unroll 5
  for (int i = 5 * kStage; i < 5 * kStage + 5; ++i) {
    __m128i& words = w[i % 4];
    if (i >= 4) {
      words = _mm_sha1msg1_epu32(words, w[(i + 1) % 4]) ^ w[(i + 2) % 4];
      words = _mm_sha1msg2_epu32(words, w[(i + 3) % 4]);
    }
    const __m128i input = _mm_sha1nexte_epu32(earlier, words);
    earlier = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, input, kStage);
  }
}

}  // namespace

TAZMIR_SHA_NI void CompressSha1(std::array<uint32_t, 5>& state, ByteView blocks) {
  auto& [a, b, c, d, e] = state;
  __m128i abcd = Pack(a, b, c, d);
  for (; !blocks.empty(); blocks = blocks.subspan(kBlockSize)) {
    __m128i w[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) w[i] = Reversed(Load(&blocks[16 * i]));

    __m128i mixed = abcd;
    __m128i earlier = Pack(std::rotr(e, 30), 0, 0, 0);
    Sha1Stage<0>(mixed, earlier, w);
    Sha1Stage<1>(mixed, earlier, w);
    Sha1Stage<2>(mixed, earlier, w);
    Sha1Stage<3>(mixed, earlier, w);
    abcd = _mm_add_epi32(abcd, mixed);
    e += std::rotl<uint32_t>(_mm_extract_epi32(earlier, 3), 30);
  }
  Unpack(abcd, a, b, c, d);
}

TAZMIR_SHA_NI void CompressSha256(std::array<uint32_t, 8>& state, ByteView blocks) {
  const __m128i swap_words = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  auto& [a, b, c, d, e, f, g, h] = state;
  __m128i abef = Pack(a, b, e, f);
  __m128i cdgh = Pack(c, d, g, h);
  for (; !blocks.empty(); blocks = blocks.subspan(kBlockSize)) {
    const __m128i abef_before = abef;
    const __m128i cdgh_before = cdgh;
    __m128i w[4];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      __m128i& words = w[i % 4];
      if (i < 4) {
        words = _mm_shuffle_epi8(Load(&blocks[16 * i]), swap_words);
      } else {
        const __m128i seven_back = _mm_alignr_epi8(w[(i + 3) % 4], w[(i + 2) % 4], 4);
        words = _mm_add_epi32(_mm_sha256msg1_epu32(words, w[(i + 1) % 4]), seven_back);
        words = _mm_sha256msg2_epu32(words, w[(i + 3) % 4]);
      }
      // Two rounds turn a, b, e, f into c, d, g, h, so the registers swap roles and swap back.
      const __m128i input = _mm_add_epi32(words, Load(&kSha256RoundConstants[4 * i]));
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_unpackhi_epi64(input, input));
    }
    abef = _mm_add_epi32(abef, abef_before);
    cdgh = _mm_add_epi32(cdgh, cdgh_before);
  }
  Unpack(abef, a, b, e, f);
  Unpack(cdgh, c, d, g, h);
}

}  // namespace tazmir::x86

#endif
