// The named elliptic curves: X25519 and the 25 curves of SEC 2 that TLS knows.
#pragma once

#include <array>
#include <string_view>

#include "security/crypto/registry/algorithms.h"

namespace tazmir {

// The arithmetic that a curve needs: over a prime field, over GF(2^m), or Curve25519's own.
enum class TVxECEngineKind { kFp, kF2m, kX25519 };

// Numbers in upper-case hexadecimal, without leading zeros.
struct TCurveDomain {
  std::string_view field;  // The prime, or the reduction polynomial of GF(2^m).
  std::string_view a;
  std::string_view b;
  std::string_view gx;
  std::string_view gy;
  std::string_view order;
};

struct TNamedCurve {
  TVxECName name;
  uint16_t group_code;  // In the Supported Groups registry of TLS.
  TVxECEngineKind engine;
  size_t field_size;  // In bytes.
  TCurveDomain domain;
  std::string_view oid;
  std::string_view ssh_name;
};

inline constexpr size_t kNamedCurveCount = 26;

// In the order of TVxECName. The x25519 row pairs the X25519 OID with the SSH name and the
// generator of Ed25519, so it cannot tell the two kinds of key apart.
extern const std::array<TNamedCurve, kNamedCurveCount> kNamedCurves;

// A value outside the enumeration raises seUnknownEllipticCurveId.
[[nodiscard]] const TNamedCurve& NamedCurve(TVxECName name);

}  // namespace tazmir
