/*
 * Declares the server's end of a handshake as a layer that is handed one message at a time and
 * keeps what it has negotiated in progress_ between them. The steps for TLS 1.3 and those for the
 * older versions are declared apart, but they work on the same hello, chain and key exchange. The
 * inline helpers read progress_ without a test, so they need a handshake under way.
 */
#pragma once

#include <memory>
#include <optional>

#include "security/tls/handshake/handshake_layer.h"
#include "security/tls/handshake/server_choices.h"
#include "security/tls/keys/key_exchange.h"

namespace tazmir {

// The server's handshake; client_handshake.h shows the flights. It remembers no sessions, and
// resumes by ticket alone.
class TServerHandshakeLayer : public THandshakeLayer {
 public:
  TServerHandshakeLayer(TRecordLayer& records, const TVxSecurityOptions& options)
      : THandshakeLayer(TVxSSLConnectionEnd::ceServer, records, options) {}

  void StartHandshake() override;
  // Clears the flag and nothing else, so a refused renegotiation leaves progress_ as it was.
  void ProcessNoRenegotiation() override { hello_requested_ = false; }

 private:
  // What lasts no longer than one hello's handshake.
  struct TProgress {
    TClientHello hello;
    TVxCertificateArray chain;
    TTLSHelloExtensions answers;
    std::optional<size_t> resumed_identity;  // Below TLS 1.3, 0 for the one ticket.
    // Optional because constructing a TKeyExchange takes a group and draws a key at once, so it
    // can't exist before the group is known.
    std::optional<TKeyExchange> exchange;
    TVxSSLSignatureSchemes requested_schemes;
  };

  void ProcessMessage(const TReceivedMessage& message) override;
  void Renegotiate() override;

  [[nodiscard]] TServerChoices Choices() const { return {progress_->hello, options_}; }
  // Takes the first certificate as the server's own. The chain must be filled before, since
  // front() of an empty one is undefined.
  [[nodiscard]] const TVxKey& OwnKey() const { return progress_->chain.front()->GetKey(); }
  [[nodiscard]] const TVxSSLSignatureSchemes* ClientSchemes() const;

  void ProcessClientHello(const TReceivedMessage& message);
  void NegotiateProtocol();
  void NegotiateSession();
  [[nodiscard]] std::optional<TVxSSLSessionInfo> Restore(const TVxNewSessionTicket& ticket) const;
  void SendServerHello(const THelloRandom& random);
  void SendCertificateRequest();
  void SendNewSessionTicket();
  void ProcessClientCertificate(const TReceivedMessage& message);
  void ProcessFinished(const TReceivedMessage& message);

  // TLS 1.3
  void TryPreSharedKeys();
  void SendHelloRetryRequest(TVxKExNamedGroupType group);
  void SendServerFlight13();

  // SSL 3.0 to TLS 1.2
  void CheckRenegotiationInfo();
  void TrySessionTicket();
  void SendServerFlight();
  void SendServerKeyExchange();
  void SendTicketAndFinished();
  void ProcessClientKeyExchange(const TReceivedMessage& message);

  std::unique_ptr<TProgress> progress_;
  // It stands outside TProgress, which lasts for one hello, because a HelloRetryRequest is
  // answered by a second one.
  std::optional<TVxKExNamedGroupType> retry_group_;  // That a HelloRetryRequest asked for.
  bool hello_requested_ = false;
};

}  // namespace tazmir
