/*
 * Derives 32 subkeys from the key and runs 64-bit blocks through 12 or 16 Feistel rounds. The key
 * schedule uses the last four of the eight boxes, and the rounds use the first four. Encryption
 * and decryption share RoundFunction and differ only in the order of the round numbers, which
 * select both the subkeys and one of three ways to combine the box outputs.
 */
#include "security/crypto/cipher/cast128.h"

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/cipher/cast128_boxes.h"
#include "security/crypto/cipher/feistel_block.h"

namespace tazmir {
namespace {

// The key schedule of RFC 2144, section 2.4, goes back and forth between two strings of 16 bytes, x
// and z. Here they are one array, and these name its positions.
enum Position : uint8_t {
  // clang-format off
  x0, x1, x2, x3, x4, x5, x6, x7, x8, x9, xA, xB, xC, xD, xE, xF,
  // These go on from xF = 15, so z0 is 16 and every position indexes the 32-byte array directly.
  z0, z1, z2, z3, z4, z5, z6, z7, z8, z9, zA, zB, zC, zD, zE, zF,
  // clang-format on
};

// The bytes that index S5 to S8, and a fifth whose box depends on the line.
using Lookups = std::array<Position, 5>;

// The word at `dest` becomes the word at `source`, XORed with five box entries.
struct Step {
  Position dest;
  Position source;
  Lookups lookups;
};

// The first row rewrites z from x, and the second rewrites x from z. The steps of a row must run
// in order, since each after the first looks up bytes that the steps before it have just written.
constexpr Step kSteps[2][4] = {
    {{z0, x0, {xD, xF, xC, xE, x8}},
     {z4, x8, {z0, z2, z1, z3, xA}},
     {z8, xC, {z7, z6, z5, z4, x9}},
     {zC, x4, {zA, z9, zB, z8, xB}}},
    {{x0, z8, {z5, z7, z4, z6, z0}},
     {x4, z0, {x0, x2, x1, x3, z2}},
     {x8, z4, {x7, x6, x5, x4, z1}},
     {xC, zC, {xA, x9, xB, x8, z3}}},
};

// Groups of four alternate between z and x, in time with kSteps, so each group reads the string
// that was rewritten just before.
constexpr Lookups kSubkeyLookups[16] = {
    {z8, z9, z7, z6, z2}, {zA, zB, z5, z4, z6}, {zC, zD, z3, z2, z9}, {zE, zF, z1, z0, zC},
    {x3, x2, xC, xD, x8}, {x1, x0, xE, xF, xD}, {x7, x6, x8, x9, x3}, {x5, x4, xA, xB, x7},
    {z3, z2, zC, zD, z9}, {z1, z0, zE, zF, zC}, {z7, z6, z8, z9, z2}, {z5, z4, zA, zB, z6},
    {x8, x9, x7, x6, x3}, {xA, xB, x5, x4, x7}, {xC, xD, x3, x2, x8}, {xE, xF, x1, x0, xD},
};

// `fifth_box` counts from S5.
uint32_t LookUp(ByteView bytes, const Lookups& lookups, size_t fifth_box) {
  uint32_t sum = kCast128Boxes[4 + fifth_box][bytes[lookups[4]]];
  for (size_t i = 0; i < 4; ++i) sum ^= kCast128Boxes[4 + i][bytes[lookups[i]]];
  return sum;
}

}  // namespace

void TCipher_Cast128::InitKey(ByteView key) {
  // Keys of up to 80 bits use 12 rounds. All 32 subkeys are made in either case.
  rounds_ = key.size() <= 10 ? 12 : 16;
  TSecretArray<uint8_t, 32> bytes;
  CopyBytes(key, &bytes[x0]);
  for (size_t first = 0; first < subkeys_.size(); first += 4) {
    for (size_t line = 0; line < 4; ++line) {
      const auto& [dest, source, lookups] = kSteps[first / 4 % 2][line];
      const uint32_t word = GetBigEndian32(bytes, source) ^ LookUp(bytes, lookups, (line + 2) % 4);
      PutBigEndian32(word, bytes, dest);
    }
    for (size_t line = 0; line < 4; ++line) {
      // The table serves twice: subkeys 16 to 31 repeat the lookups of 0 to 15 on bytes that the
      // steps have changed since.
      subkeys_[first + line] = LookUp(bytes, kSubkeyLookups[(first + line) % 16], line);
    }
  }
}

uint32_t TCipher_Cast128::RoundFunction(size_t round, uint32_t half) const {
  const auto substitute = [&](uint32_t masked) {
    const uint32_t input = std::rotl(masked, subkeys_[16 + round] % 32);
    return std::array{kCast128Boxes[0][ByteOf(input, 3)], kCast128Boxes[1][ByteOf(input, 2)],
                      kCast128Boxes[2][ByteOf(input, 1)], kCast128Boxes[3][ByteOf(input, 0)]};
  };
  // The round number picks how the subkey is mixed in and how the outputs are joined. Rounds 0, 3
  // and 6 take the first case, for example. The sums and differences wrap modulo 2^32.
  switch (round % 3) {
    case 0: {
      const auto [a, b, c, d] = substitute(subkeys_[round] + half);
      return (a ^ b) - c + d;
    }
    case 1: {
      const auto [a, b, c, d] = substitute(subkeys_[round] ^ half);
      return (a - b + c) ^ d;
    }
    default: {
      const auto [a, b, c, d] = substitute(subkeys_[round] - half);
      return ((a + b) ^ c) - d;
    }
  }
}

void TCipher_Cast128::EncryptBlocks(ByteSpan blocks) {
  TransformFeistelBlocks(blocks, [this](TFeistelBlock block) {
    for (size_t round = 0; round < rounds_; ++round) {
      block = {block.right, block.left ^ RoundFunction(round, block.right)};
    }
    // Each round exchanges the halves. Undoing the last exchange here is what lets decryption run
    // the same steps with the rounds counted down.
    return TFeistelBlock{block.right, block.left};
  });
}

void TCipher_Cast128::DecryptBlocks(ByteSpan blocks) {
  TransformFeistelBlocks(blocks, [this](TFeistelBlock block) {
    for (size_t round = rounds_; round-- > 0;) {
      block = {block.right, block.left ^ RoundFunction(round, block.right)};
    }
    return TFeistelBlock{block.right, block.left};
  });
}

}  // namespace tazmir
