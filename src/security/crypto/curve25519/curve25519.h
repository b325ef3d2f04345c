// X25519 key agreement (RFC 7748) and pure Ed25519 signatures (RFC 8032).
//
// Time and addresses never depend on a private key or a nonce. Everything is thread-safe.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/bytes.h"
#include "security/crypto/bigint/limbs.h"
#include "security/crypto/bytes/secret_array.h"

namespace tazmir {

// A little-endian number or an encoded point.
using Bytes32 = std::array<uint8_t, 32>;
using Bytes32View = std::span<const uint8_t, 32>;

inline constexpr Bytes32 kX25519BasePoint = {9};

// Clamps a copy of the scalar. A point of small order gives 32 zeros, which the caller must refuse.
[[nodiscard]] Bytes32 X25519ScalarMult(Bytes32View scalar, Bytes32View u);

// An Ed25519 private key, expanded and with the public key that belongs to it.
class TEd25519Signer {
 public:
  explicit TEd25519Signer(Bytes32View private_key);

  [[nodiscard]] const Bytes32& PublicKey() const { return public_key_; }
  [[nodiscard]] TBytes Sign(ByteView message) const;

 private:
  TLimbs scalar_;
  TSecretArray<uint8_t, 32> nonce_key_;
  Bytes32 public_key_;
};

[[nodiscard]] Bytes32 Ed25519PublicKey(Bytes32View private_key);

// Raises seBrokenKey for a foreign public key: to sign a message under two gives the key away.
[[nodiscard]] TBytes Ed25519Sign(ByteView message, Bytes32View private_key,
                                 const Bytes32& public_key);

// False also for a malformed or non-canonical key or signature. Points of small order are accepted.
[[nodiscard]] bool Ed25519Verify(ByteView message, ByteView signature, const Bytes32& public_key);

}  // namespace tazmir
