// The block function of ChaCha20 (RFC 8439), written once for a word and for a vector of words that
// holds several blocks side by side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tazmir::chacha20 {

// Four constants, eight words of key, the block counter and three words of nonce.
using State = std::array<uint32_t, 16>;

inline constexpr size_t kBlockSize = sizeof(State);
inline constexpr size_t kCounterWord = 12;

// Vectors travel by reference, and are always inlined into the caller that has their instructions.
template <class Word>
[[gnu::always_inline]] inline void AddXorRotate(Word& sum, const Word& addend, Word& mixed,
                                                int distance) {
  sum += addend;
  mixed ^= sum;
  mixed = mixed << distance | mixed >> (32 - distance);
}

template <class Word>
[[gnu::always_inline]] inline void QuarterRound(Word& a, Word& b, Word& c, Word& d) {
  AddXorRotate(a, b, d, 16);
  AddXorRotate(c, d, b, 12);
  AddXorRotate(a, b, d, 8);
  AddXorRotate(c, d, b, 7);
}

// Turns a state into its block of keystream.
template <class Word>
[[gnu::always_inline]] inline void RunBlockFunction(std::array<Word, 16>& state) {
  std::array<Word, 16> x = state;
  for (int double_round = 0; double_round < 10; ++double_round) {
    QuarterRound(x[0], x[4], x[8], x[12]);
    QuarterRound(x[1], x[5], x[9], x[13]);
    QuarterRound(x[2], x[6], x[10], x[14]);
    QuarterRound(x[3], x[7], x[11], x[15]);
    QuarterRound(x[0], x[5], x[10], x[15]);
    QuarterRound(x[1], x[6], x[11], x[12]);
    QuarterRound(x[2], x[7], x[8], x[13]);
    QuarterRound(x[3], x[4], x[9], x[14]);
  }
#pragma GCC unroll 16
  for (size_t i = 0; i < state.size(); ++i) state[i] += x[i];
}

}  // namespace tazmir::chacha20
