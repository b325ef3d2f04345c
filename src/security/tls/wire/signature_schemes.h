#pragma once

#include <optional>

#include "security/crypto/registry/tls_identifiers.h"
#include "security/keys/key_material.h"

namespace tazmir {

struct TSignatureSchemeAttributes {
  TVxSSLSignatureScheme value;
  TVxKeyKind key_kind;    // Of the one kind of key that can make it.
  TVxHashAlgorithm hash;  // haNone where the whole message is signed.
  TVxPaddingMode padding;
  std::optional<TVxECName> curve;  // To which TLS 1.3 ties it.

  [[nodiscard]] TVxAsymmetricAlgorithm KeyAlgorithm() const {
    const bool is_rsa = key_kind == TVxKeyKind::kRsa || key_kind == TVxKeyKind::kRsaPss;
    return is_rsa ? TVxAsymmetricAlgorithm::aaRSA : TVxAsymmetricAlgorithm::aaEC;
  }
};

// All fifteen, in the order of the enumeration.
[[nodiscard]] std::span<const TSignatureSchemeAttributes> SignatureSchemeAttributes();

[[nodiscard]] inline const TSignatureSchemeAttributes& AttributesOf(TVxSSLSignatureScheme scheme) {
  return SignatureSchemeAttributes()[static_cast<size_t>(scheme)];
}

}  // namespace tazmir
