#pragma once

#include <optional>
#include <vector>

#include "security/tls/keys/key_exchange.h"
#include "security/tls/security_options.h"
#include "security/tls/wire/handshake_messages.h"

namespace tazmir {

// What a client offers in one handshake: its hello, the private keys of the hello's shares, and the
// session it would like to resume. It also judges whether the server's answer keeps to the offer.
class TClientOffer {
 public:
  // For a first handshake. The options must outlive this object.
  explicit TClientOffer(const TVxSecurityOptions& options);

  // For a renegotiation, which keeps the version and the suite and never resumes.
  TClientOffer(const TVxSecurityOptions& options, const TVxSSLSessionInfo& current,
               const TTLSRenegotiationIndicationExtension& finished_values);

  [[nodiscard]] const TClientHello& Hello() const { return hello_; }
  [[nodiscard]] const TVxSSLSignatureSchemes* SignatureSchemes() const;  // Null without a list.
  [[nodiscard]] bool OffersGroup(TVxKExNamedGroupType group) const;

  // The hello, with a binder that continues `transcript` if it has a pre-shared key.
  [[nodiscard]] THandshakeMessage WriteHello(ByteView transcript) const;

  // Null if none is on offer, or no longer.
  [[nodiscard]] const TVxSSLSessionInfo* Session() const { return session_; }
  void WithdrawSession();

  // Returns the version that the server has chosen.
  [[nodiscard]] TVxSSLProtocol CheckAnswer(const TServerHello& answer) const;
  void CheckExtensions(const TTLSHelloExtensions& received, bool is_retry_request) const;

  // Changes the hello as a HelloRetryRequest demands, and in nothing else.
  void Retry(const TServerHello& request);

  [[nodiscard]] TSecureBytes SharedSecret(const TServerHello& answer) const;

 private:
  void Prepare(const TVxSSLCipherAlgorithmArray& suites);
  void OfferGroups();
  void OfferTls13();
  void OfferShares(const std::vector<TVxKExNamedGroupType>& groups);
  void OfferSession(const TVxSSLSessionInfo& session);
  void CheckDowngrade(const THelloRandom& random, TVxSSLProtocol chosen) const;

  const TVxSecurityOptions& options_;
  TVxSSLProtocols protocols_;
  TClientHello hello_;
  std::vector<TKeyExchange> shares_;
  const TVxSSLSessionInfo* session_ = nullptr;  // That of the options.
};

}  // namespace tazmir
