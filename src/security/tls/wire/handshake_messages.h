// The handshake messages that have a structure of their own, as values. Reading checks the form
// alone, takes the whole body and raises EVxError; what a message means is the handshake's matter.
#pragma once

#include "security/keys/certificate.h"
#include "security/tls/wire/extensions.h"

namespace tazmir {

struct TClientHello {
  uint16_t version = 0;
  THelloRandom random{};
  TBytes session_id;
  TVxSSLCipherAlgorithmArray suites;  // Those that the library knows.
  TBytes compression_methods;
  TTLSHelloExtensions extensions;

  // Among the suites was the code that stands for an empty renegotiation_info. Never written.
  bool signals_renegotiation = false;

  [[nodiscard]] bool Offers(TVxSSLCipherAlgorithm suite) const;

  [[nodiscard]] static TClientHello Read(TMessageReader body);
  [[nodiscard]] THandshakeMessage Write() const;
};

struct TServerHello {
  uint16_t version = 0;
  THelloRandom random{};
  TBytes session_id;
  TVxSSLCipherAlgorithm suite = TVxSSLCipherAlgorithm::caNone;
  uint8_t compression_method = 0;
  TTLSHelloExtensions extensions;

  [[nodiscard]] bool IsRetryRequest() const { return random == HelloRetryRequestRandom; }

  [[nodiscard]] static TServerHello Read(TMessageReader body);
  [[nodiscard]] THandshakeMessage Write(TVxSSLProtocol protocol) const;
};

struct TCertificateMessage {
  TBytes request_context;  // TLS 1.3.
  TVxCertificateArray certificates;

  [[nodiscard]] static TCertificateMessage Read(TMessageReader body, TVxSSLProtocol protocol);
  [[nodiscard]] THandshakeMessage Write(TVxSSLProtocol protocol) const;
};

struct TCertificateRequest {
  TBytes context;                        // TLS 1.3.
  TVxSSLSignatureSchemes schemes;        // From TLS 1.2 on.
  TVxDistinguishedNameList authorities;  // Below TLS 1.3.
  bool takes_signing_keys = true;        // It names rsa_sign or ecdsa_sign.

  [[nodiscard]] static TCertificateRequest Read(TMessageReader body, TVxSSLProtocol protocol);
  [[nodiscard]] THandshakeMessage Write(TVxSSLProtocol protocol) const;
};

[[nodiscard]] TVxNewSessionTicket ReadNewSessionTicket(TMessageReader body,
                                                       TVxSSLProtocol protocol);
[[nodiscard]] THandshakeMessage WriteNewSessionTicket(const TVxNewSessionTicket& ticket,
                                                      TVxSSLProtocol protocol);

// The local time in four bytes, and 28 random ones.
[[nodiscard]] THelloRandom NewHelloRandom();

}  // namespace tazmir
