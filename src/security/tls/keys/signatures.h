// The signatures of ServerKeyExchange and CertificateVerify, and which keys can make them.
#pragma once

#include "security/keys/key.h"
#include "security/tls/wire/extensions.h"

namespace tazmir {

// Whether a server with this key can serve the suite.
[[nodiscard]] bool KeyFitsSuite(const TVxKey& key, TVxSSLCipherAlgorithm suite,
                                TVxSSLProtocol protocol);

// The one rule for signing and verifying alike.
[[nodiscard]] bool KeyFitsScheme(const TVxKey& key, TVxSSLSignatureScheme scheme,
                                 TVxSSLProtocol protocol);

// What one end signs, and the schemes that the other has said it takes.
struct TSignedContent {
  TVxSSLProtocol protocol;
  TVxSSLConnectionEnd signer;
  const TVxSSLSignatureSchemes* acceptable;  // Null if no list was sent.

  // From TLS 1.2 on, the message. Before, its MD5 and SHA-1 digests.
  TBytes data;

  // Appends the scheme, if the version has any, and the signature.
  void Sign(const TVxKey& key, THandshakeMessage& message) const;

  // Reads the same, which must end the message. Raises EVxAlertError unless it is good.
  void Verify(const TVxKey& key, TMessageReader& body) const;
};

// The data of a ServerKeyExchange, and of a CertificateVerify in TLS 1.3.
[[nodiscard]] TBytes KeyExchangeContent(TVxSSLProtocol protocol, const THelloRandoms& randoms,
                                        ByteView parameters);
[[nodiscard]] TBytes CertificateVerifyContent(TVxSSLConnectionEnd signer, ByteView transcript_hash);

}  // namespace tazmir
