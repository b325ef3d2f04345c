/*
 * Encrypts and decrypts AES blocks in place, each independently of the others, and prepares the
 * round keys. ExpandAesKey makes the keys for AesEncrypt, and InvertAesKeys turns those into the
 * keys that AesDecrypt needs. Both directions use the processor's AES instructions if
 * HasCpuFeature allows, or else one shared round function driven by tables that the compiler
 * computes. A state is four 32-bit columns with row 0 in the lowest byte.
 */
#include "security/crypto/cipher/aes_block.h"

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/cipher/aes_x86.h"

namespace tazmir {
namespace {

using SBox = std::array<uint8_t, 256>;

// Each of the four bytes times x, in GF(2^8) modulo 0x11B.
constexpr uint32_t TimesX(uint32_t column) {
  // The top bit of each byte is masked off before the shift, so it cannot spill into its
  // neighbour, and comes back as 0x1B: 0x80 becomes 0x1B.
  return (column & 0x7F7F7F7F) << 1 ^ (column >> 7 & 0x01010101) * 0x1B;
}

constexpr uint32_t MixColumn(uint32_t column) {
  // For bytes a, b, c, d, row 0 comes out as 2(a ^ b) ^ b ^ (c ^ d), which is 2a ^ 3b ^ c ^ d.
  const uint32_t pairs = column ^ std::rotr(column, 8);
  return TimesX(pairs) ^ std::rotr(column, 8) ^ std::rotr(pairs, 16);
}

// The inverse polynomial is the forward one times {04}x^2 + {05}.
constexpr uint32_t InvMixColumn(uint32_t column) {
  return MixColumn(column ^ TimesX(TimesX(column ^ std::rotr(column, 16))));
}

constexpr SBox MakeSBox() {
  // x + 1 generates the multiplicative group, so its powers i and 255 - i are inverses.
  std::array<uint8_t, 256> powers = {1};
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] ^ TimesX(powers[i - 1]);
  // Zero has no inverse, so its entry is the affine constant alone.
  SBox box = {0x63};
  for (size_t i = 0; i < 255; ++i) {
    box[powers[i]] = 0x63;
    for (int distance = 0; distance <= 4; ++distance) {
      // XORs the inverse with its four rotations. For the value 1, its own inverse, these add up
      // to 0x1F, and 0x63 ^ 0x1F = 0x7C.
      box[powers[i]] ^= std::rotl(powers[255 - i], distance);
    }
  }
  return box;
}

constexpr SBox Invert(const SBox& box) {
  SBox inverse = {};
  for (size_t i = 0; i < box.size(); ++i) inverse[box[i]] = i;
  return inverse;
}

// All that tells encryption from the equivalent inverse cipher.
struct Direction {
  constexpr Direction(const SBox& substitution, uint32_t (*mix)(uint32_t), size_t shift)
      : box(substitution), row_shift(shift) {
    // Mixing is linear over XOR and treats the rows cyclically. So each byte can be substituted
    // and mixed by one lookup, and the four results XORed into a column.
    for (size_t i = 0; i < box.size(); ++i) mixed_box[i] = mix(box[i]);
  }

  SBox box;
  std::array<uint32_t, 256> mixed_box = {};  // For row 0; the other rows are its rotations.
  size_t row_shift;                          // Row r comes from r times so many columns further on.
};

constexpr Direction kForward(MakeSBox(), MixColumn, 1);
// Three columns further on is one column back modulo 4, so row 1 of column 0 comes from column 3
// here and from column 1 when encrypting.
constexpr Direction kInverse(Invert(kForward.box), InvMixColumn, 3);

using State = std::array<uint32_t, 4>;

template <class Table>
[[gnu::always_inline]] inline State Round(const State& state, const Table& table, size_t row_shift,
                                          const uint32_t* key) {
  State next;
#pragma GCC unroll 4
  for (size_t column = 0; column < 4; ++column) {
    next[column] = key[column];
#pragma GCC unroll 4
    for (int row = 0; row < 4; ++row) {
      const uint8_t byte = ByteOf(state[(column + row * row_shift) % 4], row);
      // The rotation puts the entry in its row. With the plain box as the table, the same step
      // substitutes without mixing.
      next[column] ^= std::rotl<uint32_t>(table[byte], 8 * row);
    }
  }
  return next;
}

template <const Direction& kDirection>
void TransformPortably(const TAesRoundKeys& keys, ByteSpan blocks) {
  // The length must be a multiple of the block size, as each pass takes a whole block.
  for (; !blocks.empty(); blocks = blocks.subspan(kAesBlockSize)) {
    State state = LoadUnaligned<State>(blocks.data());
    for (size_t column = 0; column < 4; ++column) state[column] ^= keys.words[column];
    for (size_t round = 1; round < keys.rounds; ++round) {
      state = Round(state, kDirection.mixed_box, kDirection.row_shift, &keys.words[4 * round]);
    }
    // The last round of AES has no mixing.
    state = Round(state, kDirection.box, kDirection.row_shift, &keys.words[4 * keys.rounds]);
    StoreUnaligned(blocks.data(), state);
  }
}

uint32_t SubWord(uint32_t word) {
#ifdef __x86_64__
  if (HasCpuFeature(CpuFeature::kAesNi)) return x86::AesSubWord(word);
#endif
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) result |= uint32_t{kForward.box[ByteOf(word, i)]} << 8 * i;
  return result;
}

}  // namespace

TAesRoundKeys ExpandAesKey(ByteView key) {
  // Keys of 16, 24 and 32 bytes give 4, 6 and 8 words, hence 10, 12 and 14 rounds.
  const size_t key_words = key.size() / 4;
  TAesRoundKeys keys = {.rounds = key_words + 6};
  CopyBytes(key, keys.words.data());
  uint32_t round_constant = 1;
  for (size_t i = key_words; i < 4 * (keys.rounds + 1); ++i) {
    uint32_t word = keys.words[i - 1];
    if (i % key_words == 0) {
      // With row 0 in the lowest byte, rotating right by 8 moves each byte up one row, and the
      // constant lands in row 0. Doubling in the field takes the constant from 0x80 to 0x1B.
      word = SubWord(std::rotr(word, 8)) ^ round_constant;
      round_constant = TimesX(round_constant);
    } else if (key_words == 8 && i % key_words == 4) {
      // Only 32-byte keys have this extra substitution, halfway through each group of eight words.
      word = SubWord(word);
    }
    keys.words[i] = keys.words[i - key_words] ^ word;
  }
  return keys;
}

TAesRoundKeys InvertAesKeys(const TAesRoundKeys& keys) {
  TAesRoundKeys inverse = {.rounds = keys.rounds};
  for (size_t round = 0; round <= keys.rounds; ++round) {
    const bool is_outer = round == 0 || round == keys.rounds;
    for (size_t column = 0; column < 4; ++column) {
      const uint32_t word = keys.words[4 * (keys.rounds - round) + column];
      // The inverse rounds mix before they add the key, so the key must be mixed as well to give
      // the same sum. The first and last keys meet no mixing and are only swapped.
      inverse.words[4 * round + column] = is_outer ? word : InvMixColumn(word);
    }
  }
  return inverse;
}

void AesEncrypt(const TAesRoundKeys& keys, ByteSpan blocks) {
#ifdef __x86_64__
  if (HasCpuFeature(CpuFeature::kAesNi)) return x86::AesEncrypt(keys, blocks);
#endif
  TransformPortably<kForward>(keys, blocks);
}

// The keys must come from InvertAesKeys, whichever path is taken.
void AesDecrypt(const TAesRoundKeys& inverse_keys, ByteSpan blocks) {
#ifdef __x86_64__
  if (HasCpuFeature(CpuFeature::kAesNi)) return x86::AesDecrypt(inverse_keys, blocks);
#endif
  TransformPortably<kInverse>(inverse_keys, blocks);
}

}  // namespace tazmir
