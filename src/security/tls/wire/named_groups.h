// The groups of key exchange: the named curves, and the finite-field groups of RFC 7919.
#pragma once

#include <optional>

#include "security/crypto/bigint/big_integer.h"
#include "security/crypto/registry/algorithms.h"
#include "security/crypto/registry/tls_identifiers.h"

namespace tazmir {

inline constexpr int FFDHEGenerator = 2;

// Made on first use and shared by all threads.
[[nodiscard]] const TBigInteger& GetFFDHEPrime(TVxFiniteFieldGroupType group);

// Whether 1 < value < prime - 1. The values outside generate subgroups of one or two elements.
[[nodiscard]] bool IsUsableGroupElement(const TBigInteger& value, const TBigInteger& prime);

[[nodiscard]] constexpr bool IsFiniteField(TVxKExNamedGroupType group) {
  return group >= TVxKExNamedGroupType::kex_ffDHE2048;
}

// Whether TLS 1.3 defines it (RFC 8446 section 4.2.7). The other curves serve below TLS 1.3 alone.
[[nodiscard]] constexpr bool IsTls13Group(TVxKExNamedGroupType group) {
  using enum TVxKExNamedGroupType;
  return group == kex_x25519 || group == kex_secp256r1 || group == kex_secp384r1 ||
         group == kex_secp521r1 || IsFiniteField(group);
}

[[nodiscard]] TVxKExNamedGroupType NamedGroupOf(TVxECName curve);
[[nodiscard]] TVxKExNamedGroupType NamedGroupOf(TVxFiniteFieldGroupType group);
[[nodiscard]] std::optional<TVxKExNamedGroupType> FindNamedGroup(uint16_t code);

// Each is for groups of its kind only.
[[nodiscard]] TVxECName CurveOf(TVxKExNamedGroupType group);
[[nodiscard]] const TBigInteger& PrimeOf(TVxKExNamedGroupType group);

}  // namespace tazmir
