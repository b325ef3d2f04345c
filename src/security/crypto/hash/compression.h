// What the compression functions of MD4, MD5, SHA-1 and SHA-2 have in common.
#pragma once

#include <array>
#include <bit>

#include "runtime/bytes.h"

namespace tazmir {

// Bit by bit: y where x is set, else z.
template <class Word>
[[nodiscard]] constexpr Word Choice(Word x, Word y, Word z) {
  return z ^ (x & (y ^ z));
}

template <class Word>
[[nodiscard]] constexpr Word Majority(Word x, Word y, Word z) {
  return Choice<Word>(x ^ y, z, y);
}

// Adds to `state` what the rounds, `mix`, make of it under one block of sixteen words.
template <class Word, size_t kSize, class Mix>
constexpr void CompressBlock(std::array<Word, kSize>& state, const std::array<Word, 16>& block,
                             Mix mix) {
  const std::array<Word, kSize> mixed = mix(state, block);
  for (size_t i = 0; i < kSize; ++i) state[i] += mixed[i];
}

template <std::endian kByteOrder, class Word, size_t kSize, class Mix>
void CompressBlocks(std::array<Word, kSize>& state, ByteView blocks, Mix mix) {
  using Block = std::array<Word, 16>;
  for (; !blocks.empty(); blocks = blocks.subspan(sizeof(Block))) {
    Block block = LoadUnaligned<Block>(blocks.data());
    if constexpr (kByteOrder != std::endian::native) {
      for (Word& word : block) word = ByteSwap(word);
    }
    CompressBlock(state, block, mix);
  }
}

}  // namespace tazmir
