// Reads keys from their files and from certificates.
//
// Errors are EVxError: seWrongDataFormat for a malformed key, seBrokenKey for numbers that make
// none, and a code of its own for each thing that is not supported.
#pragma once

#include "security/asn1/der.h"
#include "security/keys/key_material.h"

namespace tazmir {

inline constexpr std::string_view kOidEd25519 = "1.3.101.112";

// As TVxKey::Load describes it.
[[nodiscard]] TKeyMaterial ReadKey(ByteView data);

// From the members of a SubjectPublicKeyInfo.
[[nodiscard]] TKeyMaterial ReadPublicKeyInfo(TDerReader info);

// Raises seWrongECPointFormat also for the point at infinity, which is nobody's public key.
[[nodiscard]] TVxCustomECPoint DecodeFinitePoint(const TVxCustomECCryptography& engine,
                                                 ByteView bytes);

// From the members of RSASSA-PSS-params (RFC 4055), with the defaults filled in.
[[nodiscard]] TKeyMaterial::PssRestriction ReadPssParameters(TDerReader members);

// The rest of an AlgorithmIdentifier that has no parameters: writers differ on a NULL there.
void ReadNoParameters(TDerReader identifier);

}  // namespace tazmir
