#include "security/crypto/cipher/poly1305.h"

#include "security/crypto/cipher/padded_blocks.h"

namespace tazmir {
namespace {

using Wide = unsigned __int128;

Wide Join(uint64_t low, uint64_t high) { return Wide{high} << 64 | low; }

// Adds `addend` to `sum` and returns the carry. Word by word: compilers branch on a wide overflow.
uint64_t AddWithCarry(uint64_t& sum, uint64_t addend) {
  sum += addend;
  return sum < addend;
}

}  // namespace

TPoly1305::TPoly1305(std::span<const uint8_t, kKeySize> key) {
  r_[0] = LoadLittleEndian<uint64_t>(&key[0]) & 0x0FFFFFFC0FFFFFFF;
  r_[1] = LoadLittleEndian<uint64_t>(&key[8]) & 0x0FFFFFFC0FFFFFFC;
  CopyBytes(key.last<16>(), s_.data());
}

void TPoly1305::Update(ByteView data) {
  AbsorbPaddedBlocks(data, [this](ByteView blocks) { Absorb(blocks); });
}

void TPoly1305::Absorb(ByteView blocks) {
  const uint64_t r0 = r_[0], r1 = r_[1];
  // 2^130 is 5 modulo the prime and r1 is a multiple of 4, so r1 * 2^128 is this.
  const uint64_t r1_wrapped = r1 + r1 / 4;
  uint64_t h0 = accumulator_[0], h1 = accumulator_[1], h2 = accumulator_[2];
  // What a product has above 2^130, times 5. It is ready last, so it waits for the next block.
  uint64_t wrapped = 0;
  for (; !blocks.empty(); blocks = blocks.subspan(16)) {
    uint64_t carry = AddWithCarry(h0, LoadLittleEndian<uint64_t>(&blocks[0]));
    h2 += 1 + AddWithCarry(h1, LoadLittleEndian<uint64_t>(&blocks[8]));
    carry += AddWithCarry(h0, wrapped);
    h2 += AddWithCarry(h1, carry);

    const Wide low = Wide{h0} * r0 + Wide{h1} * r1_wrapped;
    const Wide middle =
        Wide{h0} * r1 + Wide{h1} * r0 + (h2 * r1_wrapped + static_cast<uint64_t>(low >> 64));
    const uint64_t high = h2 * r0 + static_cast<uint64_t>(middle >> 64);

    h0 = static_cast<uint64_t>(low);
    h1 = static_cast<uint64_t>(middle);
    h2 = high % 4;
    wrapped = high / 4 * 5;
  }
  h2 += AddWithCarry(h1, AddWithCarry(h0, wrapped));
  accumulator_[0] = h0, accumulator_[1] = h1, accumulator_[2] = h2;
}

std::array<uint8_t, 16> TPoly1305::Tag() const {
  // Subtracting the prime, where h has reached it, adds 5 to the low 128 bits.
  uint64_t h0 = accumulator_[0], h1 = accumulator_[1];
  const uint64_t reached_prime = (accumulator_[2] + AddWithCarry(h1, AddWithCarry(h0, 5))) / 4;
  const Wide tag = Join(accumulator_[0], accumulator_[1]) + 5 * reached_prime + Join(s_[0], s_[1]);
  return LoadUnaligned<std::array<uint8_t, 16>>(&tag);
}

}  // namespace tazmir
