#pragma once

#include <optional>

#include "runtime/secure_bytes.h"
#include "security/crypto/ec/ec_engine.h"
#include "security/tls/wire/protocol.h"

namespace tazmir {

// One end of an ephemeral Diffie-Hellman exchange, on a curve or in a finite field. Constructing
// one draws its private key, which is wiped with it.
class TKeyExchange {
 public:
  explicit TKeyExchange(TVxKExNamedGroupType group);

  // In a group of the server's making. Raises illegal_parameter for one that cannot be sound.
  TKeyExchange(TBigInteger prime, const TBigInteger& generator);

  // None for a group that has no name.
  [[nodiscard]] std::optional<TVxKExNamedGroupType> Group() const { return group_; }

  // An uncompressed point, or a number as long as the prime.
  [[nodiscard]] const TBytes& PublicValue() const { return public_value_; }

  // Raises illegal_parameter for a value outside the group, or one that would fix the result.
  [[nodiscard]] TSecureBytes SharedSecret(ByteView peer_value, TVxSSLProtocol protocol) const;

 private:
  void GenerateExponent(const TBigInteger& generator);
  [[nodiscard]] TSecureBytes CurveSecret(ByteView peer_point) const;

  std::optional<TVxKExNamedGroupType> group_;
  const TVxCustomECCryptography* curve_ = nullptr;
  TBigInteger prime_;
  TVxECPrivateKey private_key_;
  TBytes public_value_;
};

}  // namespace tazmir
