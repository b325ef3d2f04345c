// MD4 (RFC 1320) and its two direct heirs, MD5 (RFC 1321) and SHA-1 (FIPS 180-4). None of them
// resists collisions any more; they serve old protocols and file formats.
#pragma once

#include "security/crypto/hash/block_hash.h"

namespace tazmir {

struct Md4Function {
  using State = std::array<uint32_t, 4>;
  static constexpr State kStart = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  static constexpr std::endian kByteOrder = std::endian::little;
  static constexpr size_t kHashSize = 16;
  static void Compress(State& state, ByteView blocks);
};

struct Md5Function : Md4Function {
  static void Compress(State& state, ByteView blocks);
};

struct Sha1Function {
  using State = std::array<uint32_t, 5>;
  static constexpr State kStart = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  static constexpr std::endian kByteOrder = std::endian::big;
  static constexpr size_t kHashSize = 20;
  static void Compress(State& state, ByteView blocks);
};

using THash_MD4 = TBlockHash<Md4Function>;
using THash_MD5 = TBlockHash<Md5Function>;
using THash_SHA1 = TBlockHash<Sha1Function>;

}  // namespace tazmir
