/*
 * Compresses message blocks for SHA-256 and SHA-512 and works out the family's start values at
 * compile time. One template, Mix, runs the rounds for both word sizes and takes its constants and
 * distances from Parameters. The SHA-512/256 start values come out of the same rounds, run during
 * compilation. SHA-256 uses the processor's own instructions instead when they are present.
 */
#include "security/crypto/hash/sha2.h"

#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/hash/compression.h"
#include "security/crypto/hash/constants.h"
#include "security/crypto/hash/sha_x86.h"

namespace tazmir {
namespace {

using Distances = std::array<int, 3>;

// What sets the two word sizes apart: the round constants and the distances of the sigma functions.
template <class Word>
struct Parameters;

template <>
struct Parameters<uint32_t> {
  static constexpr const auto& kRoundConstants = kSha256RoundConstants;
  static constexpr Distances kBigSigma0 = {2, 13, 22}, kBigSigma1 = {6, 11, 25};
  static constexpr Distances kSmallSigma0 = {7, 18, 3}, kSmallSigma1 = {17, 19, 10};
};

template <>
struct Parameters<uint64_t> {
  static constexpr const auto& kRoundConstants = kSha512RoundConstants;
  static constexpr Distances kBigSigma0 = {28, 34, 39}, kBigSigma1 = {14, 18, 41};
  static constexpr Distances kSmallSigma0 = {1, 8, 7}, kSmallSigma1 = {19, 61, 6};
};

template <class Word>
constexpr Word BigSigma(Word x, Distances by) {
  return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ std::rotr(x, by[2]);
}

template <class Word>
constexpr Word SmallSigma(Word x, Distances by) {
  return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ (x >> by[2]);
}

// Returns the mixed words alone, without adding the old state to them. `w` is a copy, so the
// schedule can be extended in place.
template <class Word>
constexpr std::array<Word, 8> Mix(const std::array<Word, 8>& state, std::array<Word, 16> w) {
  using P = Parameters<Word>;
  auto [a, b, c, d, e, f, g, h] = state;
  for (size_t first = 0; first < P::kRoundConstants.size(); first += 16) {
#pragma GCC unroll 16
    for (size_t i = 0; i < 16; ++i) {
      if (first != 0) {
        // Only the last 16 schedule words are kept. In round 18, i is 2: w[2], w[3] and w[11]
        // still hold words 2, 3 and 11, while w[0] is already word 16, so the sum becomes word 18.
        w[i] += SmallSigma(w[(i + 1) % 16], P::kSmallSigma0) + w[(i + 9) % 16] +
                SmallSigma(w[(i + 14) % 16], P::kSmallSigma1);
      }
      const Word t1 =
          h + P::kRoundConstants[first + i] + w[i] + Choice(e, f, g) + BigSigma(e, P::kBigSigma1);
      const Word t2 = BigSigma(a, P::kBigSigma0) + Majority(a, b, c);
      // Each variable must be read before it is overwritten, so the moves run from h down to a.
      h = g, g = f, f = e, e = d + t1;
      d = c, c = b, b = a, a = t1 + t2;
    }
  }
  return {a, b, c, d, e, f, g, h};
}

// Start values are the square-root fractions of eight successive primes, or one half of each.
template <class Word>
constexpr std::array<Word, 8> StartValues(size_t first_prime, int shift = 0) {
  std::array<Word, 8> state;
  for (size_t i = 0; i < state.size(); ++i) {
    // A shift of 32 keeps the upper half of a root for SHA-256; with no shift, the cast to 32 bits
    // keeps the lower half, as SHA-224 needs.
    state[i] = static_cast<Word>(kPrimeSquareRoots[first_prime + i] >> shift);
  }
  return state;
}

// FIPS 180-4, 5.3.6: SHA-512 from altered start values, over the name of the function.
constexpr Sha512Function::State Sha512_256StartValues() {
  constexpr std::string_view kPaddedName = "SHA-512/256\x80";
  std::array<uint64_t, 16> block = {};
  for (size_t i = 0; i < kPaddedName.size(); ++i) {
    // Packs the name big-endian: byte 0 goes to the top of block[0], and byte 11, the 0x80 that
    // ends the message, into block[1] shifted by 32.
    block[i / 8] |= uint64_t{static_cast<uint8_t>(kPaddedName[i])} << (56 - 8 * (i % 8));
  }
  // The length in bits leaves out the 0x80: 8 * 11 = 88.
  block.back() = 8 * (kPaddedName.size() - 1);

  auto state = StartValues<uint64_t>(0);
  for (uint64_t& word : state) word ^= 0xA5A5A5A5A5A5A5A5;
  CompressBlock(state, block, Mix<uint64_t>);
  return state;
}

}  // namespace

// constinit has these computed by the compiler, so they are ready before any dynamic
// initialisation that hashes something.
constinit const Sha256Function::State Sha224Function::kStart = StartValues<uint32_t>(8);
constinit const Sha256Function::State Sha256Function::kStart = StartValues<uint32_t>(0, 32);
constinit const Sha512Function::State Sha384Function::kStart = StartValues<uint64_t>(8);
constinit const Sha512Function::State Sha512Function::kStart = StartValues<uint64_t>(0);
constinit const Sha512Function::State Sha512_256Function::kStart = Sha512_256StartValues();

void Sha256Function::Compress(State& state, ByteView blocks) {
#ifdef __x86_64__
  if (HasCpuFeature(CpuFeature::kShaNi)) return x86::CompressSha256(state, blocks);
#endif
  CompressBlocks<kByteOrder>(state, blocks, Mix<uint32_t>);
}

void Sha512Function::Compress(State& state, ByteView blocks) {
  CompressBlocks<kByteOrder>(state, blocks, Mix<uint64_t>);
}

}  // namespace tazmir
