/*
 * Holds the facts about each named curve in one constant table, with a range-checked way to reach
 * a row by its value. Lookups in the other direction, by group code, identifier or SSH name, scan
 * the same array from outside, so a changed row affects TLS and SSH alike.
 */
#include "security/crypto/registry/named_curves.h"

#include "security/base/error.h"
#include "security/crypto/registry/curve_domains.h"

namespace tazmir {

using enum TVxECName;
using enum TVxECEngineKind;

// Constant initialization lets the initializers of other static objects read the table, whatever
// their order. NamedCurve picks a row by position and does not compare its name, so a row out of
// order would yield the wrong curve. Field sizes are rounded up to whole bytes: 521 bits need 66,
// as 65 bytes hold only 520, and 163 bits need 21.
constinit const std::array<TNamedCurve, kNamedCurveCount> kNamedCurves = {{
    {x25519, 0x001D, kX25519, 32, kX25519Domain, "1.3.101.110", "ssh-ed25519"},
    {secp160r1, 0x0010, kFp, 20, kSecp160r1Domain, "1.3.132.0.8", "1.3.132.0.8"},
    {secp160r2, 0x0011, kFp, 20, kSecp160r2Domain, "1.3.132.0.30", "1.3.132.0.30"},
    {secp160k1, 0x000F, kFp, 20, kSecp160k1Domain, "1.3.132.0.9", "1.3.132.0.9"},
    {secp192r1, 0x0013, kFp, 24, kSecp192r1Domain, "1.2.840.10045.3.1.1", "nistp192"},
    {secp192k1, 0x0012, kFp, 24, kSecp192k1Domain, "1.3.132.0.31", "1.3.132.0.31"},
    {secp224r1, 0x0015, kFp, 28, kSecp224r1Domain, "1.3.132.0.33", "nistp224"},
    {secp224k1, 0x0014, kFp, 28, kSecp224k1Domain, "1.3.132.0.32", "1.3.132.0.32"},
    {secp256r1, 0x0017, kFp, 32, kSecp256r1Domain, "1.2.840.10045.3.1.7", "nistp256"},
    {secp256k1, 0x0016, kFp, 32, kSecp256k1Domain, "1.3.132.0.10", "1.3.132.0.10"},
    {secp384r1, 0x0018, kFp, 48, kSecp384r1Domain, "1.3.132.0.34", "nistp384"},
    {secp521r1, 0x0019, kFp, 66, kSecp521r1Domain, "1.3.132.0.35", "nistp521"},
    {sect163r1, 0x0002, kF2m, 21, kSect163r1Domain, "1.3.132.0.2", "1.3.132.0.2"},
    {sect163r2, 0x0003, kF2m, 21, kSect163r2Domain, "1.3.132.0.15", "1.3.132.0.15"},
    {sect163k1, 0x0001, kF2m, 21, kSect163k1Domain, "1.3.132.0.1", "nistk163"},
    {sect193r1, 0x0004, kF2m, 25, kSect193r1Domain, "1.3.132.0.24", "1.3.132.0.24"},
    {sect193r2, 0x0005, kF2m, 25, kSect193r2Domain, "1.3.132.0.25", "1.3.132.0.25"},
    {sect233r1, 0x0007, kF2m, 30, kSect233r1Domain, "1.3.132.0.27", "nistb233"},
    {sect233k1, 0x0006, kF2m, 30, kSect233k1Domain, "1.3.132.0.26", "nistk233"},
    {sect239k1, 0x0008, kF2m, 30, kSect239k1Domain, "1.3.132.0.3", "1.3.132.0.3"},
    {sect283r1, 0x000A, kF2m, 36, kSect283r1Domain, "1.3.132.0.17", "1.3.132.0.17"},
    {sect283k1, 0x0009, kF2m, 36, kSect283k1Domain, "1.3.132.0.16", "nistk283"},
    {sect409r1, 0x000C, kF2m, 52, kSect409r1Domain, "1.3.132.0.37", "nistb409"},
    {sect409k1, 0x000B, kF2m, 52, kSect409k1Domain, "1.3.132.0.36", "nistk409"},
    {sect571r1, 0x000E, kF2m, 72, kSect571r1Domain, "1.3.132.0.39", "1.3.132.0.39"},
    {sect571k1, 0x000D, kF2m, 72, kSect571k1Domain, "1.3.132.0.38", "nistt571"},
}};

// The reference points into the constant table and never expires.
const TNamedCurve& NamedCurve(TVxECName name) {
  // A negative value turns into a very large index here, so the single comparison below refuses it
  // too.
  const auto index = static_cast<size_t>(name);
  if (index >= kNamedCurves.size()) throw EVxError(TVxErrorCode::seUnknownEllipticCurveId);
  return kNamedCurves[index];
}

}  // namespace tazmir
