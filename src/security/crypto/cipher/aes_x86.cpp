/*
 * Runs AES over whole 16-byte blocks with the processor's AES instructions, either in place or as
 * a counter keystream XORed into the data. The block functions make two passes: the first takes
 * eight blocks at a time, and the second takes what is left one block at a time. Both go through
 * RunRounds, which reads the round keys in ascending order, so decryption needs the keys of the
 * inverse cipher. Bytes short of a whole block stay as they are.
 */
#include "security/crypto/cipher/aes_x86.h"

#ifdef __x86_64__

#include "security/crypto/bytes/x86_vector.h"

#define TAZMIR_AES_NI [[gnu::target("aes,sse4.1")]]

namespace tazmir::x86 {
namespace {

// An AES instruction takes several cycles, but a new one can start every cycle: this many blocks go
// through the rounds side by side.
constexpr size_t kLanes = 8;

enum class Direction { kForward, kInverse };

template <Direction kDirection, size_t kCount>
TAZMIR_AES_NI [[gnu::always_inline]] inline void RunRounds(const TAesRoundKeys& keys,
                                                           __m128i (&lanes)[kCount]) {
  constexpr bool kEncrypts = kDirection == Direction::kForward;
  __m128i key = Load(&keys.words[0]);
#pragma GCC unroll 8
  for (__m128i& lane : lanes) lane ^= key;
  // The first key is only XORed in, and the last one belongs to the final round, which has its own
  // instruction. With 10 rounds the loop covers keys 1 to 9, and the final key starts at word 40.
  for (size_t round = 1; round < keys.rounds; ++round) {
    key = Load(&keys.words[4 * round]);
#pragma GCC unroll 8
    for (__m128i& lane : lanes) {
      lane = kEncrypts ? _mm_aesenc_si128(lane, key) : _mm_aesdec_si128(lane, key);
    }
  }
  key = Load(&keys.words[4 * keys.rounds]);
#pragma GCC unroll 8
  for (__m128i& lane : lanes) {
    lane = kEncrypts ? _mm_aesenclast_si128(lane, key) : _mm_aesdeclast_si128(lane, key);
  }
}

// Both of these work on kCount blocks at a time and return the blocks that are left over.

template <Direction kDirection, size_t kCount>
TAZMIR_AES_NI ByteSpan Transform(const TAesRoundKeys& keys, ByteSpan blocks) {
  __m128i lanes[kCount];
  for (; blocks.size() >= sizeof lanes; blocks = blocks.subspan(sizeof lanes)) {
#pragma GCC unroll 8
    for (size_t i = 0; i < kCount; ++i) lanes[i] = Load(&blocks[kAesBlockSize * i]);
    RunRounds<kDirection>(keys, lanes);
#pragma GCC unroll 8
    for (size_t i = 0; i < kCount; ++i) Store(&blocks[kAesBlockSize * i], lanes[i]);
  }
  return blocks;
}

template <size_t kCount>
TAZMIR_AES_NI ByteSpan ApplyKeystream(const TAesRoundKeys& keys, ByteSpan counter_block,
                                      ByteSpan blocks) {
  __m128i counter = Reversed(Load(counter_block.data()));
  __m128i lanes[kCount];
  for (; blocks.size() >= sizeof lanes; blocks = blocks.subspan(sizeof lanes)) {
#pragma GCC unroll 8
    for (__m128i& lane : lanes) {
      lane = Reversed(counter);
      // The addition touches only the lowest 32 bits of the reversed block, which are its last
      // four bytes. They wrap to zero without a carry into the other twelve, as GCM requires.
      counter = _mm_add_epi32(counter, _mm_cvtsi32_si128(1));
    }
    RunRounds<Direction::kForward>(keys, lanes);
#pragma GCC unroll 8
    for (size_t i = 0; i < kCount; ++i) {
      uint8_t* block = &blocks[kAesBlockSize * i];
      Store(block, Load(block) ^ lanes[i]);
    }
  }
  // Storing the counter lets the one-block pass, and the next call, go on where this one stopped.
  Store(counter_block.data(), Reversed(counter));
  return blocks;
}

}  // namespace

TAZMIR_AES_NI uint32_t AesSubWord(uint32_t word) {
  // The instruction puts the substituted second word of its input into the lowest word of its
  // result, so the word is copied to all four places first.
  return _mm_cvtsi128_si32(_mm_aeskeygenassist_si128(_mm_set1_epi32(word), 0));
}

void AesEncrypt(const TAesRoundKeys& keys, ByteSpan blocks) {
  const ByteSpan rest = Transform<Direction::kForward, kLanes>(keys, blocks);
  Transform<Direction::kForward, 1>(keys, rest);
}

void AesDecrypt(const TAesRoundKeys& inverse_keys, ByteSpan blocks) {
  const ByteSpan rest = Transform<Direction::kInverse, kLanes>(inverse_keys, blocks);
  Transform<Direction::kInverse, 1>(inverse_keys, rest);
}

void AesApplyGcmKeystream(const TAesRoundKeys& keys, ByteSpan counter_block, ByteSpan blocks) {
  const ByteSpan rest = ApplyKeystream<kLanes>(keys, counter_block, blocks);
  ApplyKeystream<1>(keys, counter_block, rest);
}

}  // namespace tazmir::x86

#endif
