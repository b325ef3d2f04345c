// Multipliers of the points of Curve25519, whose base point has the prime order L. In constant
// time.
#pragma once

#include "security/crypto/bigint/big_integer.h"
#include "security/crypto/curve25519/curve25519.h"

namespace tazmir::curve25519 {

using TScalar = TLimbs;  // Always four.

[[nodiscard]] const TBigInteger& GroupOrder();

[[nodiscard]] TScalar ScalarFromBytes(Bytes32View bytes);
[[nodiscard]] Bytes32 ScalarToBytes(const TScalar& scalar);

// Makes it a multiple of the cofactor whose top bit is bit 254.
[[nodiscard]] TScalar ClampScalar(Bytes32View bytes);

// A little-endian number of any length modulo L.
[[nodiscard]] TScalar ScalarReduce(ByteView bytes);

// a * b + c modulo L.
[[nodiscard]] TScalar ScalarMulAdd(const TScalar& a, const TScalar& b, const TScalar& c);

}  // namespace tazmir::curve25519
