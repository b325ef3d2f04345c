#pragma once

#include <optional>

#include "security/tls/handshake/client_offer.h"
#include "security/tls/handshake/handshake_layer.h"

namespace tazmir {

// The client's handshake. The server's messages are in brackets, optional ones have a "?":
//
//   TLS 1.3  ClientHello ([HelloRetryRequest] ClientHello)? [ServerHello EncryptedExtensions
//            CertificateRequest? Certificate CertificateVerify Finished] Certificate?
//            CertificateVerify? Finished. When resuming, no certificates either way.
//   Before   ClientHello [ServerHello Certificate ServerKeyExchange? CertificateRequest?
//            ServerHelloDone] Certificate? ClientKeyExchange CertificateVerify? Finished
//            [NewSessionTicket? Finished]
//   Resumed  ClientHello [ServerHello NewSessionTicket? Finished] Finished
class TClientHandshakeLayer : public THandshakeLayer {
 public:
  TClientHandshakeLayer(TRecordLayer& records, const TVxSecurityOptions& options)
      : THandshakeLayer(TVxSSLConnectionEnd::ceClient, records, options) {}

  void StartHandshake() override;
  void ProcessNoRenegotiation() override;

 private:
  // What lasts no longer than one handshake.
  struct TProgress {
    TClientOffer offer;
    bool has_answer = false;
    bool was_retried = false;
    bool is_resuming = false;
    std::optional<TCertificateRequest> certificate_request;
    TBytes public_value;  // With the next, the result of an ephemeral key exchange.
    TSecureBytes pre_master_secret;
  };

  void ProcessMessage(const TReceivedMessage& message) override;
  void BeforeChangeCipherSpec() override { ResumeIfOffered(); }
  void Renegotiate() override;

  void SendClientHello();
  void ProcessServerHello(const TReceivedMessage& message);
  void ProcessServerCertificate(const TReceivedMessage& message);
  void ProcessCertificateRequest(const TReceivedMessage& message);
  void ProcessNewSessionTicket(const TReceivedMessage& message);
  void ProcessFinished(const TReceivedMessage& message);
  void ExpectWhatFollowsHandshake();

  // Answers the request, and returns the certificate whose key has to sign, if any.
  TVxCertificatePtr SendCertificate(const TCertificateRequest& request);

  // TLS 1.3
  void ProcessHelloRetryRequest(const TServerHello& request, const TReceivedMessage& message);
  void BeginTls13(const TServerHello& hello);
  void ProcessEncryptedExtensions(const TReceivedMessage& message);
  void SendClientFlight13(const std::optional<TCertificateRequest>& request);

  // SSL 3.0 to TLS 1.2
  void BeginBelowTls13(const TServerHello& hello);
  void ResumeIfOffered();
  void ProcessHelloRequest(const TReceivedMessage& message);
  void ProcessServerKeyExchange(const TReceivedMessage& message);
  void ProcessServerHelloDone(const TReceivedMessage& message);
  void SendClientKeyExchange();

  std::unique_ptr<TProgress> progress_;
};

}  // namespace tazmir
