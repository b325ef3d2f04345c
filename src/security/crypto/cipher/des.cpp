/*
 * Runs DES in one or more passes over 64-bit blocks, with the key schedule worked out beforehand
 * for both directions. Whether a pass encrypts or decrypts is settled by the order of its sixteen
 * round keys alone, so TransformBlock has no notion of direction and simply walks through the keys
 * it is given. The S-boxes and the permutation P are merged into one table at compile time, and
 * the initial and final permutations are done by exchanging groups of bits between the halves.
 */
#include "security/crypto/cipher/des.h"

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/cipher/feistel_block.h"

namespace tazmir {
namespace {

constexpr size_t kRounds = 16;

// The tables of FIPS 46-3, which numbers bits from 1, the most significant first.
// clang-format off
constexpr uint8_t kPermutedChoice1[] = {
    57, 49, 41, 33, 25, 17,  9,  1, 58, 50, 42, 34, 26, 18,
    10,  2, 59, 51, 43, 35, 27, 19, 11,  3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,  7, 62, 54, 46, 38, 30, 22,
    14,  6, 61, 53, 45, 37, 29, 21, 13,  5, 28, 20, 12,  4};
constexpr uint8_t kPermutedChoice2[] = {
    14, 17, 11, 24,  1,  5,  3, 28, 15,  6, 21, 10, 23, 19, 12,  4, 26,  8, 16,  7, 27, 20, 13,  2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, the length of a half, so the last round key is taken from the halves in
// their starting position.
constexpr uint8_t kKeyShifts[kRounds] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kPermutationP[] = {
    16,  7, 20, 21, 29, 12, 28, 17,  1, 15, 23, 26,  5, 18, 31, 10,
     2,  8, 24, 14, 32, 27,  3,  9, 19, 13, 30,  6, 22, 11,  4, 25};
constexpr uint8_t kSBoxes[8][4][16] = {
    {{14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7},
     { 0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8},
     { 4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0},
     {15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13}},
    {{15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10},
     { 3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5},
     { 0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15},
     {13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9}},
    {{10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8},
     {13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1},
     {13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7},
     { 1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12}},
    {{ 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15},
     {13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9},
     {10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4},
     { 3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14}},
    {{ 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9},
     {14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6},
     { 4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14},
     {11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3}},
    {{12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11},
     {10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8},
     { 9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6},
     { 4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13}},
    {{ 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1},
     {13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6},
     { 1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2},
     { 6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12}},
    {{13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7},
     { 1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2},
     { 7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8},
     { 2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11}}};
// clang-format on

constexpr uint64_t Permute(uint64_t input, int input_bits, ByteView positions) {
  // Position 1 is the top one of the `input_bits` bits. With 64 input bits, position 57 is read by
  // a shift of 7. The output has as many bits as there are positions, and its first bit ends up
  // highest.
  uint64_t output = 0;
  for (int position : positions) output = output << 1 | (input >> (input_bits - position) & 1);
  return output;
}

// Each S-box with the permutation P applied to its output, by its six input bits.
constexpr auto kPermutedBoxes = [] {
  std::array<std::array<uint32_t, 64>, 8> boxes = {};
  for (size_t box = 0; box < 8; ++box) {
    for (size_t input = 0; input < 64; ++input) {
      // The outer two bits select the row and the inner four the column. Input 35, or 100011 in
      // binary, gives row 3 and column 1, which in the first box holds 12.
      const size_t row = (input >> 4 & 2) | (input & 1);
      const uint32_t output = kSBoxes[box][row][input >> 1 & 15];
      // The shift puts the four bits of box 0 at the top of the word and those of box 7 at the
      // bottom, the places from which P expects them. With P already applied, a round only has to
      // XOR the eight entries.
      boxes[box][input] = Permute(output << (28 - 4 * box), 32, kPermutationP);
    }
  }
  return boxes;
}();

void ScheduleKey(uint64_t key, std::span<uint64_t> round_keys) {
  constexpr uint64_t kLowBitOfEachHalf = 1 | 1 << 28;
  uint64_t halves = Permute(key, 64, kPermutedChoice1);
  for (size_t round = 0; round < kRounds; ++round) {
    for (int shift = 0; shift < kKeyShifts[round]; ++shift) {
      // Rotates both 28-bit halves left by one bit at once. Bits 27 and 55 leave the top of their
      // halves and come back as bits 0 and 28. What moves past bit 55 can stay there, because the
      // permutation below reads only the low 56 bits.
      halves = (halves << 1 & ~kLowBitOfEachHalf) | (halves >> 27 & kLowBitOfEachHalf);
    }
    round_keys[round] = Permute(halves, 56, kPermutedChoice2);
  }
}

uint32_t RoundFunction(uint32_t half, uint64_t key) {
  // Box 0 rotates by 5, which brings bits 0, 31, 30, 29, 28 and 27 of the half into the low six
  // places, the first row of E. Its key bits are the top six of 48. Box 7 rotates by 33, which
  // std::rotl treats as 1, and takes the lowest six key bits.
  uint32_t output = 0;
#pragma GCC unroll 8
  for (int box = 0; box < 8; ++box) {
    // The expansion E gives each box four bits of its own and a neighbour on either side.
    output ^= kPermutedBoxes[box][(std::rotl(half, 4 * box + 5) ^ key >> (42 - 6 * box)) & 63];
  }
  return output;
}

// Exchanges the bits of `low` that are in `mask` with those of `high` that lie `distance` higher.
void ExchangeBits(uint32_t& high, uint32_t& low, int distance, uint32_t mask) {
  // A set bit marks a pair that differs, and flipping both of its bits exchanges them. With
  // distance 4 and mask 0x0F, a high of 0xA0 and a low of 0x05 give 0x0F, and the two become 0x50
  // and 0x0A.
  const uint32_t difference = (high >> distance ^ low) & mask;
  low ^= difference;
  high ^= difference << distance;
}

// The initial permutation transposes the block as a matrix of 8 by 8 bits, which five exchanges do.
// Between two passes it cancels the final one.
TFeistelBlock TransformBlock(TFeistelBlock block, std::span<const uint64_t> keys) {
  auto [left, right] = block;
  ExchangeBits(left, right, 4, 0x0F0F0F0F);
  ExchangeBits(left, right, 16, 0x0000FFFF);
  ExchangeBits(right, left, 2, 0x33333333);
  ExchangeBits(right, left, 8, 0x00FF00FF);
  ExchangeBits(left, right, 1, 0x55555555);
  // Each turn uses up sixteen round keys, so the length of `keys` sets the number of passes and
  // must be a multiple of sixteen.
  for (; !keys.empty(); keys = keys.subspan(kRounds)) {
    for (size_t round = 0; round < kRounds; round += 2) {
      left ^= RoundFunction(right, keys[round]);
      right ^= RoundFunction(left, keys[round + 1]);
    }
    // DES ends with its halves exchanged. The next pass needs them in that order too, as the
    // permutations left out between the passes would not change it.
    std::swap(left, right);
  }
  // Each exchange is its own inverse, so the same five in reverse order undo the initial
  // permutation.
  ExchangeBits(left, right, 1, 0x55555555);
  ExchangeBits(right, left, 8, 0x00FF00FF);
  ExchangeBits(right, left, 2, 0x33333333);
  ExchangeBits(left, right, 16, 0x0000FFFF);
  ExchangeBits(left, right, 4, 0x0F0F0F0F);
  return {left, right};
}

void TransformBlocks(ByteSpan blocks, std::span<const uint64_t> keys) {
  TransformFeistelBlocks(blocks,
                         [keys](TFeistelBlock block) { return TransformBlock(block, keys); });
}

}  // namespace

void TCipher_1DES::InitKey(ByteView key) {
  for (size_t pass = 0; pass < passes_; ++pass) {
    const auto round_keys = std::span(keys_.data() + kRounds * pass, kRounds);
    // The offset wraps at the end of the key. In a third pass a 24-byte key gives offset 16, while
    // a 16-byte key gives 0 and so uses its first part again.
    ScheduleKey(GetBigEndian64(key, 8 * pass % key.size()), round_keys);
    // Reversed round keys make a pass decrypt, so three passes encrypt, decrypt and encrypt.
    if (pass % 2 == 1) std::ranges::reverse(round_keys);
  }
  // Reversing the whole sequence takes the passes from last to first and turns each one around,
  // which undoes them all. Only the part in use is reversed, so that the result starts at the
  // front of the array.
  std::reverse_copy(keys_.begin(), keys_.begin() + kRounds * passes_, inverse_keys_.begin());
}

void TCipher_1DES::WipeKey() {
  keys_.Wipe();
  inverse_keys_.Wipe();
}

void TCipher_1DES::EncryptBlocks(ByteSpan blocks) {
  TransformBlocks(blocks, {keys_.data(), kRounds * passes_});
}

void TCipher_1DES::DecryptBlocks(ByteSpan blocks) {
  // The inverse keys already hold the reversed order, so this runs the same code as encryption.
  TransformBlocks(blocks, {inverse_keys_.data(), kRounds * passes_});
}

}  // namespace tazmir
