// The byte work that ciphers, hashes and their callers share. Nothing here allocates or keeps
// state.
//
// Rotation is std::rotl, and byte-order reversal is ByteSwap of "runtime/bytes.h".
#pragma once

#include <algorithm>

#include "runtime/bytes.h"
#include "runtime/exception.h"

namespace tazmir {

// The low four bits of `value` in reverse order.
[[nodiscard]] constexpr unsigned ReverseNibble(unsigned value) {
  return (value & 1) << 3 | (value & 2) << 1 | (value & 4) >> 1 | (value & 8) >> 3;
}

// Byte `index` of a word, counted from the least significant.
[[nodiscard]] constexpr uint8_t ByteOf(uint32_t word, int index) {
  return static_cast<uint8_t>(word >> 8 * index);
}

// XORs `source`, which must be at least as long, into every byte of `dest`.
inline void XorBuffer(ByteSpan dest, ByteView source) {
  TAZMIR_CHECK(source.size() >= dest.size());
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= dest.size(); i += sizeof(uint64_t)) {
    StoreUnaligned(&dest[i],
                   LoadUnaligned<uint64_t>(&dest[i]) ^ LoadUnaligned<uint64_t>(&source[i]));
  }
  for (; i < dest.size(); ++i) dest[i] ^= source[i];
}

// 0 for equal bytes, else `second` minus `first` where they first differ: the opposite sign of
// memcmp. When one is the start of the other, the longer counts as the greater.
[[nodiscard]] int MemCompare(ByteView first, ByteView second);

// 0 for equal bytes, and never 0 for different lengths. The time taken depends only on the lengths,
// so this is the comparison for tags, MACs and other secrets.
[[nodiscard]] uint32_t ConstantTimeCompare(ByteView first, ByteView second);

inline void ReverseBytes(ByteSpan bytes) { std::ranges::reverse(bytes); }

// The `count` bytes at `index`, which must lie inside `bytes`.
template <class Byte>
[[nodiscard]] std::span<Byte> CheckedSubspan(std::span<Byte> bytes, size_t index, size_t count) {
  TAZMIR_CHECK(index <= bytes.size() && count <= bytes.size() - index);
  return bytes.subspan(index, count);
}

// Words at an index of a byte string, checked against its end. The Int32 pair is little-endian.
[[nodiscard]] inline uint32_t GetInt32(ByteView bytes, size_t index = 0) {
  return LoadLittleEndian<uint32_t>(CheckedSubspan(bytes, index, 4).data());
}
[[nodiscard]] inline uint32_t GetBigEndian32(ByteView bytes, size_t index = 0) {
  return LoadBigEndian<uint32_t>(CheckedSubspan(bytes, index, 4).data());
}
[[nodiscard]] inline uint64_t GetBigEndian64(ByteView bytes, size_t index = 0) {
  return LoadBigEndian<uint64_t>(CheckedSubspan(bytes, index, 8).data());
}
inline void PutInt32(uint32_t value, ByteSpan bytes, size_t index = 0) {
  StoreLittleEndian(CheckedSubspan(bytes, index, 4).data(), value);
}
inline void PutBigEndian32(uint32_t value, ByteSpan bytes, size_t index = 0) {
  StoreBigEndian(CheckedSubspan(bytes, index, 4).data(), value);
}
inline void PutBigEndian64(uint64_t value, ByteSpan bytes, size_t index = 0) {
  StoreBigEndian(CheckedSubspan(bytes, index, 8).data(), value);
}

}  // namespace tazmir
