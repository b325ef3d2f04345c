// With the bytes of every block reversed and the key multiplied by x, GHASH is POLYVAL (RFC 8452,
// appendix A), whose bit order is the processor's own. POLYVAL multiplies as Montgomery does: a
// product is a * b / x^128, modulo x^128 + x^127 + x^126 + x^121 + 1.
#include "security/crypto/cipher/ghash_x86.h"

#ifdef __x86_64__

#include <algorithm>

#include "security/crypto/bytes/x86_vector.h"

#define TAZMIR_PCLMUL [[gnu::target("pclmul,sse4.1")]]

namespace tazmir::x86 {
namespace {

constexpr size_t kBlockSize = sizeof(TGhash::Block);
constexpr uint64_t kUpperTerms = 0xC200000000000000;  // Of the modulus, from x^64 to x^127.

__m128i SwapHalves(__m128i value) { return _mm_shuffle_epi32(value, 0x4E); }

// A sum of Karatsuba products, which is put together and reduced only once.
class ProductSum {
 public:
  TAZMIR_PCLMUL void Add(__m128i a, __m128i b) {
    low_ ^= _mm_clmulepi64_si128(a, b, 0x00);
    high_ ^= _mm_clmulepi64_si128(a, b, 0x11);
    cross_ ^= _mm_clmulepi64_si128(a ^ SwapHalves(a), b ^ SwapHalves(b), 0x00);
  }

  TAZMIR_PCLMUL __m128i Reduce() const {
    const __m128i middle = cross_ ^ low_ ^ high_;
    __m128i low = low_ ^ _mm_slli_si128(middle, 8);
    for (int half = 0; half < 2; ++half) {
      low = SwapHalves(low) ^ _mm_clmulepi64_si128(low, _mm_cvtsi64_si128(kUpperTerms), 0x00);
    }
    return low ^ high_ ^ _mm_srli_si128(middle, 8);
  }

 private:
  __m128i low_ = {};
  __m128i cross_ = {};
  __m128i high_ = {};
};

}  // namespace

TAZMIR_PCLMUL void ComputeGhashPowers(TGhash::Element key, GhashPowers& powers) {
  const TGhash::Element modulus = TGhash::Element{kUpperTerms} << 64 | 1;
  powers[0] = key << 1 ^ (-(key >> 127) & modulus);
  for (size_t i = 1; i < powers.size(); ++i) {
    ProductSum product;
    product.Add(Load(&powers[i - 1]), Load(&powers[0]));
    Store(&powers[i], product.Reduce());
  }
}

// Horner's rule, multiplied out: of n blocks the first meets the nth power of the key. It is added
// last, because it alone has to wait for the blocks before.
TAZMIR_PCLMUL void UpdateGhash(const GhashPowers& powers, TGhash::Block& hash, ByteView blocks) {
  __m128i value = Reversed(Load(hash.data()));
  while (!blocks.empty()) {
    const size_t count = std::min(blocks.size() / kBlockSize, powers.size());
    ProductSum sum;
    for (size_t i = 1; i < count; ++i) {
      sum.Add(Reversed(Load(&blocks[kBlockSize * i])), Load(&powers[count - 1 - i]));
    }
    sum.Add(Reversed(Load(blocks.data())) ^ value, Load(&powers[count - 1]));
    value = sum.Reduce();
    blocks = blocks.subspan(kBlockSize * count);
  }
  Store(hash.data(), Reversed(value));
}

}  // namespace tazmir::x86

#endif
