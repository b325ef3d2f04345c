// How certificates and CRLs are signed.
#pragma once

#include "security/asn1/der.h"
#include "security/keys/key_material.h"
#include "security/keys/padding_mode.h"

namespace tazmir {

class TVxKey;

struct TVxSignatureAlgorithmIdentifier {
  // The keys that make it. kRsaPss is also made by kRsa keys, and kUnknown by none.
  TVxKeyKind KeyKind = TVxKeyKind::kUnknown;
  TVxHashAlgorithm HashAlgorithm = TVxHashAlgorithm::haNone;  // None for Ed25519.
  TVxPaddingMode PaddingMode = TVxPaddingMode::pmNone;
  TVxPSSParameters PSSParameters;

  // From the members of an AlgorithmIdentifier. An algorithm that is not known, that names no hash
  // or that has the wrong parameters is kUnknown.
  [[nodiscard]] static TVxSignatureAlgorithmIdentifier Read(TDerReader identifier);

  // False also for a key of another kind.
  [[nodiscard]] bool Verify(ByteView data, ByteView signature, const TVxKey& key) const;

  // Whether collisions of the hash cost next to nothing: MD2, MD4 and MD5.
  [[nodiscard]] bool IsForbidden() const;
};

// The envelope that certificates and CRLs share. It only views the bytes that it was read from.
struct TSignedData {
  ByteView content;  // The SEQUENCE that was signed.
  ByteView encoded_algorithm;
  TVxSignatureAlgorithmIdentifier algorithm;
  ByteView signature;  // Empty unless it is whole bytes.

  // Raises seWrongDataFormat.
  [[nodiscard]] static TSignedData Read(ByteView der);

  // Steps over the copy of the algorithm inside the content, and raises if the two differ.
  void ReadRepeatedAlgorithm(TDerReader& members) const;

  [[nodiscard]] bool IsSignedBy(const TVxKey& key) const {
    return algorithm.Verify(content, signature, key);
  }
};

}  // namespace tazmir
