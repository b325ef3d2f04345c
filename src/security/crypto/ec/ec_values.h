// The points and private keys of the elliptic curves, as plain values.
#pragma once

#include <variant>

#include "security/crypto/bigint/big_integer.h"
#include "security/crypto/bytes/secret_array.h"
#include "security/crypto/curve25519/curve25519.h"

namespace tazmir {

// An affine point of a curve over a prime or binary field.
struct TVxECPointBI {
  TBigInteger X;
  TBigInteger Y;
  bool IsInfinity = false;

  [[nodiscard]] static TVxECPointBI Infinity() { return {0, 0, true}; }
  bool operator==(const TVxECPointBI&) const = default;
};

// An X25519 u-coordinate or an encoded Ed25519 point.
struct TVxECPointX25519 {
  Bytes32 Value{};

  bool operator==(const TVxECPointX25519&) const = default;
};

// An X25519 or Ed25519 private key, unclamped. It wipes itself.
struct T32BytesField {
  TSecretArray<uint8_t, 32> Value;

  // Takes the first 32 bytes, and raises seInvalidInputArgs if there are fewer.
  [[nodiscard]] static T32BytesField CreateFromBytes(ByteView bytes);

  [[nodiscard]] TSecureBytes GetBytes() const { return {Value.begin(), Value.end()}; }
  bool operator==(const T32BytesField& other) const;
};

using TVxCustomECPoint = std::variant<TVxECPointBI, TVxECPointX25519>;
using TVxECPrivateKey = std::variant<TBigInteger, T32BytesField>;

}  // namespace tazmir
