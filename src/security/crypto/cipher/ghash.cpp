/*
 * Multiplies and sums 16-byte blocks in GF(2^128), with carry-less multiply instructions where the
 * processor has them and a table of four-bit multiples elsewhere. The constructor fixes the
 * choice, because the two paths fill table_ with different things and Update has to read it the
 * same way. UpdateWithSizes closes a message, so it comes after the data.
 */
#include "security/crypto/cipher/ghash.h"

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/cipher/ghash_x86.h"
#include "security/crypto/cipher/padded_blocks.h"

namespace tazmir {
namespace {

using Element = TGhash::Element;

Element LoadElement(ByteView block) {
  return Element{GetBigEndian64(block, 0)} << 64 | GetBigEndian64(block, 8);
}

// Modulo x^128 + x^7 + x^2 + x + 1.
constexpr Element TimesX(Element value) {
  // The lowest bit stands for x^127; times x it becomes x^128, which folds back as 0xE1 in the top
  // byte. The negated bit is a mask, so nothing branches on the value.
  return value >> 1 ^ (-(value & 1) & Element{0xE1} << 120);
}

// What the four bits that a multiplication by x^4 shifts out come back as.
constexpr auto kReductions = [] {
  std::array<Element, 16> table = {};
  for (size_t bits = 0; bits < table.size(); ++bits) {
    table[bits] = TimesX(TimesX(TimesX(TimesX(bits))));
  }
  return table;
}();

}  // namespace

TGhash::TGhash(const Block& key) : uses_pclmul_(HasCpuFeature(CpuFeature::kPclmul)) {
#ifdef __x86_64__
  if (uses_pclmul_) {
    x86::ComputeGhashPowers(LoadElement(key), table_);
    return;
  }
#endif
  // Entry 0 stays zero, and half of a polynomial is smaller, so its entry is already filled. For
  // 3, which is x + 1, entry 8 times x plus the key goes to entry 12.
  for (unsigned polynomial = 1; polynomial < table_.size(); ++polynomial) {
    const Element upper_terms = TimesX(table_[ReverseNibble(polynomial / 2)]);
    table_[ReverseNibble(polynomial)] = upper_terms ^ (polynomial % 2 ? LoadElement(key) : 0);
  }
}

void TGhash::Update(Block& hash, ByteView data) const {
  AbsorbPaddedBlocks(data, [&](ByteView blocks) {
#ifdef __x86_64__
    if (uses_pclmul_) return x86::UpdateGhash(table_, hash, blocks);
#endif
    UpdatePortably(hash, blocks);
  });
}

void TGhash::UpdateWithSizes(Block& hash, uint64_t first_size, uint64_t second_size) const {
  Block sizes;
  PutBigEndian64(8 * first_size, sizes, 0);
  PutBigEndian64(8 * second_size, sizes, 8);
  Update(hash, sizes);
}

void TGhash::UpdatePortably(Block& hash, ByteView blocks) const {
  Element value = LoadElement(hash);
  for (; !blocks.empty(); blocks = blocks.subspan(sizeof(Block))) {
    Element factor = value ^ LoadElement(blocks);
    value = 0;
    // Horner's rule from the lowest nibble, which has the highest powers: the sum so far is
    // multiplied by x^4 before each addition.
    for (int nibble = 0; nibble < 32; ++nibble, factor >>= 4) {
      value = value >> 4 ^ kReductions[value & 15] ^ table_[factor & 15];
    }
  }
  PutBigEndian64(value >> 64, hash, 0);
  PutBigEndian64(value, hash, 8);
}

}  // namespace tazmir
