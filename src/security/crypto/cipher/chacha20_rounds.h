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

// Vectors travel by reference, and all of this is inlined into a caller that has their
// instructions.

template <class Word, class Rotate>
[[gnu::always_inline]] inline void QuarterRound(Word& a, Word& b, Word& c, Word& d, Rotate rotate) {
  a += b, d ^= a, rotate(d, 16);
  c += d, b ^= c, rotate(b, 12);
  a += b, d ^= a, rotate(d, 8);
  c += d, b ^= c, rotate(b, 7);
}

// Turns a state into its block of keystream. `rotate(word, distance)` rotates left, in place.
template <class Word, class Rotate>
[[gnu::always_inline]] inline void RunBlockFunction(std::array<Word, 16>& state, Rotate rotate) {
  std::array<Word, 16> x = state;
  for (int double_round = 0; double_round < 10; ++double_round) {
    QuarterRound(x[0], x[4], x[8], x[12], rotate);
    QuarterRound(x[1], x[5], x[9], x[13], rotate);
    QuarterRound(x[2], x[6], x[10], x[14], rotate);
    QuarterRound(x[3], x[7], x[11], x[15], rotate);
    QuarterRound(x[0], x[5], x[10], x[15], rotate);
    QuarterRound(x[1], x[6], x[11], x[12], rotate);
    QuarterRound(x[2], x[7], x[8], x[13], rotate);
    QuarterRound(x[3], x[4], x[9], x[14], rotate);
  }
#pragma GCC unroll 16
  for (size_t i = 0; i < state.size(); ++i) state[i] += x[i];
}

}  // namespace tazmir::chacha20
