// What DES, Blowfish and CAST-128 share: a block of two 32-bit halves.
#pragma once

#include <bit>

#include "runtime/bytes.h"

namespace tazmir {

struct TFeistelBlock {
  uint32_t left = 0;
  uint32_t right = 0;
};

// Replaces each 8-byte block with what `transform` makes of it.
template <class Transform>
void TransformFeistelBlocks(ByteSpan blocks, Transform transform,
                            std::endian byte_order = std::endian::big) {
  const auto in_order = [byte_order](TFeistelBlock block) {
    if (byte_order == std::endian::native) return block;
    return TFeistelBlock{ByteSwap(block.left), ByteSwap(block.right)};
  };
  for (size_t i = 0; i < blocks.size(); i += sizeof(TFeistelBlock)) {
    const TFeistelBlock input = in_order(LoadUnaligned<TFeistelBlock>(&blocks[i]));
    StoreUnaligned(&blocks[i], in_order(transform(input)));
  }
}

}  // namespace tazmir
