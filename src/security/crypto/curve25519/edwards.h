// The group of edwards25519: -x^2 + y^2 = 1 + d x^2 y^2, with the base point B.
#pragma once

#include <optional>

#include "security/crypto/curve25519/field.h"
#include "security/crypto/curve25519/scalar.h"

namespace tazmir::curve25519 {

// The point (x / z, y / z).
struct TEdProjectivePoint {
  TFieldElement x, y, z;
};

// With t = xy / z, which an addition needs.
struct TEdExtendedPoint : TEdProjectivePoint {
  TFieldElement t;
};

[[nodiscard]] Bytes32 EdEncode(const TEdProjectivePoint& point);

// The negative of a public point. Nothing unless `encoded` is the canonical form of one.
[[nodiscard]] std::optional<TEdExtendedPoint> EdDecodeNegated(const Bytes32& encoded);

// a * B in constant time, for a below 2^255.
[[nodiscard]] TEdExtendedPoint EdScalarMultBase(const TScalar& a);

// a * point + b * B, for public values only.
[[nodiscard]] TEdProjectivePoint EdDoubleScalarMultVartime(const TBigInteger& a,
                                                           const TEdExtendedPoint& point,
                                                           const TBigInteger& b);

}  // namespace tazmir::curve25519
