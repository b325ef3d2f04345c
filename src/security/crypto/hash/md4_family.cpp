/*
 * Supplies the compression functions of MD4, MD5 and SHA-1. Each Compress hands its Mix function
 * to CompressBlocks, which loads the words in the right byte order and adds the result to the
 * state. The Mix functions therefore return only the mixed words, without that addition.
 */
#include "security/crypto/hash/md4_family.h"

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/hash/compression.h"
#include "security/crypto/hash/constants.h"
#include "security/crypto/hash/sha_x86.h"

namespace tazmir {
namespace {

using Block = std::array<uint32_t, 16>;

// The loops are unrolled whole, which folds every choice and table look-up that depends on the
// step.

Md4Function::State MixMd4(const Md4Function::State& state, const Block& x) {
  constexpr int kRotations[3][4] = {{3, 7, 11, 19}, {3, 5, 9, 13}, {3, 9, 11, 15}};
  auto [a, b, c, d] = state;
#pragma GCC unroll 48
  for (unsigned step = 0; step < 48; ++step) {
    const unsigned round = step / 16, i = step % 16;
    if (round == 0) a += Choice(b, c, d) + x[i];
    // Reads the block as a 4 by 4 table, column by column: x[0], x[4], x[8], x[12], then x[1].
    if (round == 1) a += Majority(b, c, d) + x[i / 4 + i % 4 * 4] + kSmallSquareRoots[0];
    if (round == 2) a += (b ^ c ^ d) + x[ReverseNibble(i)] + kSmallSquareRoots[1];
    const uint32_t mixed = std::rotl(a, kRotations[round][i % 4]);
    // The variables trade roles at each step, so after four steps each name is back in its place.
    a = d, d = c, c = b, b = mixed;
  }
  return {a, b, c, d};
}

Md5Function::State MixMd5(const Md5Function::State& state, const Block& x) {
  constexpr int kRotations[4][4] = {
      {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  auto [a, b, c, d] = state;
#pragma GCC unroll 64
  for (unsigned step = 0; step < 64; ++step) {
    const unsigned round = step / 16;
    if (round == 0) a += Choice(b, c, d) + x[step];
    // Here d selects between b and c. The index starts at 1 and goes up by 5 modulo 16: 1, 6, 11,
    // 0.
    if (round == 1) a += Choice(d, b, c) + x[(5 * step + 1) % 16];
    if (round == 2) a += (b ^ c ^ d) + x[(3 * step + 5) % 16];
    if (round == 3) a += (c ^ (b | ~d)) + x[7 * step % 16];
    // Unlike MD4, adds b after the rotation, so this must use b before the next line replaces it.
    const uint32_t mixed = b + std::rotl(a + kMd5Sines[step], kRotations[round][step % 4]);
    a = d, d = c, c = b, b = mixed;
  }
  return {a, b, c, d};
}

// Takes the block by value because the message schedule overwrites it in place.
Sha1Function::State MixSha1(const Sha1Function::State& state, Block w) {
  auto [a, b, c, d, e] = state;
#pragma GCC unroll 80
  for (unsigned step = 0; step < 80; ++step) {
    const unsigned round = step / 20;
    uint32_t& word = w[step % 16];
    if (step >= 16) {
      // Sixteen words suffice, as `word` still holds the one from 16 steps back. Offsets 2, 8 and
      // 13 are 14, 8 and 3 steps back: step 16 combines w[0], w[2], w[8] and w[13].
      word = std::rotl(word ^ w[(step + 2) % 16] ^ w[(step + 8) % 16] ^ w[(step + 13) % 16], 1);
    }
    const uint32_t f = round == 0 ? Choice(b, c, d) : round == 2 ? Majority(b, c, d) : b ^ c ^ d;
    const uint32_t mixed = std::rotl(a, 5) + f + e + kSmallSquareRoots[round] + word;
    e = d, d = c, c = std::rotl(b, 30), b = a, a = mixed;
  }
  return {a, b, c, d, e};
}

}  // namespace

void Md4Function::Compress(State& state, ByteView blocks) {
  CompressBlocks<kByteOrder>(state, blocks, MixMd4);
}

void Md5Function::Compress(State& state, ByteView blocks) {
  CompressBlocks<kByteOrder>(state, blocks, MixMd5);
}

void Sha1Function::Compress(State& state, ByteView blocks) {
#ifdef __x86_64__
  // Chosen at run time, so both paths must leave the same state for the same blocks.
  if (HasCpuFeature(CpuFeature::kShaNi)) return x86::CompressSha1(state, blocks);
#endif
  CompressBlocks<kByteOrder>(state, blocks, MixSha1);
}

}  // namespace tazmir
