// The SHA-2 family of FIPS 180-4.
#pragma once

#include "security/crypto/hash/block_hash.h"

namespace tazmir {

// Supplies what TBlockHash takes as its parameter: start state, byte order, digest length and
// compression. The shorter variants derive from this struct or from Sha512Function and replace
// only kStart and kHashSize.
struct Sha256Function {
  using State = std::array<uint32_t, 8>;
  static const State kStart;
  static constexpr std::endian kByteOrder = std::endian::big;
  static constexpr size_t kHashSize = 32;
  static void Compress(State& state, ByteView blocks);
};

// Inherits Compress, and with it the hardware path of SHA-256. The 28 bytes are the first seven of
// the eight state words.
struct Sha224Function : Sha256Function {
  static const State kStart;
  static constexpr size_t kHashSize = 28;
};

struct Sha512Function {
  using State = std::array<uint64_t, 8>;
  static const State kStart;
  static constexpr std::endian kByteOrder = std::endian::big;
  static constexpr size_t kHashSize = 64;
  static void Compress(State& state, ByteView blocks);
};

struct Sha384Function : Sha512Function {
  static const State kStart;
  static constexpr size_t kHashSize = 48;
};

struct Sha512_256Function : Sha512Function {
  static const State kStart;
  // Four of the eight 64-bit words.
  static constexpr size_t kHashSize = 32;
};

using THash_SHA2_224 = TBlockHash<Sha224Function>;
using THash_SHA2_256 = TBlockHash<Sha256Function>;
using THash_SHA2_384 = TBlockHash<Sha384Function>;
using THash_SHA2_512 = TBlockHash<Sha512Function>;
using THash_SHA2_512_256 = TBlockHash<Sha512_256Function>;

}  // namespace tazmir
