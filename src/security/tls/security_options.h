#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "security/keys/certificate_chain.h"
#include "security/keys/storage.h"
#include "security/tls/wire/session_info.h"

namespace tazmir {

// X25519, the curves of 256 bits and more, and the five finite-field groups.
inline constexpr auto kDefaultKExNamedGroups = TVxKExNamedGroupTypes::FromBits(0x7FF00F01);

inline constexpr std::chrono::milliseconds kLongestTimeout(std::numeric_limits<int32_t>::max());

// The policy of one TLS connection. A component fills one each time TLS is switched on; the
// connection keeps a copy, which no handshake changes.
//
// The events run on the thread that processes the handshake, and what they raise ends it.
struct TVxSecurityOptions {
  TVxSSLConnectionEnd ConnectionEnd = TVxSSLConnectionEnd::ceClient;
  TVxSSLProtocols Protocols;
  TVxSSLCipherAlgorithmArray CipherSuites;  // In the order of preference.
  TVxCompression Compression = TVxCompression::csNone;

  // This end's chain, the leaf first. A server must have the event, and is given no names.
  std::function<TVxCertificateArray(const TVxDistinguishedNameList& acceptable_issuers)>
      OnCertificateRequest;

  // --- The peer's certificate

  TVxCertificatePtr CACertificate;                   // If set, the only root that is trusted.
  std::shared_ptr<const TVxStorage> TrustedStorage;  // Else trusted beside the system's roots.

  // What the leaf must be issued for. A client's handshake takes none as a name that never matches.
  std::optional<std::string> CertificateHostName;

  bool OrderCertificateChain = true;  // Look for each issuer, in place of taking the next in line.
  bool IgnoreRemoteCertificateConstraints = false;
  bool IgnoreRemoteCertificateInsecurity = false;
  bool IgnoreRemoteCertificateValidity = false;
  bool TrustSelfSignedCertificate = false;
  bool TrustRemoteCertificate = false;  // No verification, and no validation event.
  std::function<bool()> OnNeedVerifyCertificate;
  TVxRemoteCertificateValidationEvent OnRemoteCertificateValidation;
  TVxObtainCRLEvent OnObtainCRL;  // Without it, revocation is not checked.

  // --- The connection

  std::chrono::milliseconds Timeout{0};  // Of a wait for a handshake or for data; 0 is the longest.
  bool AsyncReceive = false;             // A thread receives in the background. Only over a socket.
  bool AsyncStartTLS = false;            // The same, and a server does not wait for its handshake.
  bool DisableCloseSocketOnShutdownAlert = false;
  bool DisableCloseOnFree = false;

  [[nodiscard]] std::chrono::milliseconds EffectiveTimeout() const {
    return Timeout.count() <= 0 ? kLongestTimeout : Timeout;
  }

  // --- A client

  TTLSHelloExtensions ClientHelloExtensions;     // What each hello starts from.
  std::optional<TVxSSLSessionInfo> SessionInfo;  // To resume.
  int MinDHEKeyLength = 1024;                    // In bits.
  bool DisableInsertEmptyFragment = false;
  bool UseClientInitiatedRenegotiation = false;  // Renew worn keys without being asked.

  // --- A server

  TTLSHelloExtensions ServerHelloExtensions;  // Those of them that a client offers are sent.
  TVxKExNamedGroupTypes SupportedKExNamedGroups = kDefaultKExNamedGroups;
  TVxExtendedMasterSecretMode ExtendedMasterSecretMode = TVxExtendedMasterSecretMode::emsmAllow;
  bool ClientInitiatedRenegotiationIsAllowed = false;
  int RecordSizeLimit = 0;  // To announce; 0 for none.
  bool IsClientCertificateRequired = false;
  TVxDistinguishedNameList CertificateAuthorities;  // For the CertificateRequest.
  int NewSessionTicketLifetime = 600;               // In seconds; seven days at most count.
  int NewSessionTicketDistributedCount = 0;         // Below TLS 1.3 one at most is sent.

  // `extensions` comes in as a copy of ServerHelloExtensions, and stands for them in this
  // handshake.
  std::function<void(TTLSHelloExtensions& extensions, bool& cancel)> AfterClientHello;

  // Tickets of the application's own format. Decoding must restore the ticket's CreationTime and
  // AgeAdd, and the session's Protocol, CipherAlgorithm, MasterSecret and TicketNonce.
  std::function<void(const TVxSSLSessionInfo&, TVxNewSessionTicket&)> OnCreateNewSessionTicket;
  std::function<bool(TVxNewSessionTicket&, TVxSSLSessionInfo&)> OnDecodeTicket;

  // The application's own keys for the built-in format. A name has 16 bytes and starts the ticket;
  // a password is an AES key, or empty for a name that is not known.
  std::function<void(TBytes& name, TSecureBytes& password)> OnGetTicketNameAndPassword;
  std::function<TSecureBytes(ByteView ticket)> OnGetPasswordByTicketName;
};

}  // namespace tazmir
