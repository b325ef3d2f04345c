#pragma once

#include <functional>

#include "security/tls/security_options.h"
#include "security/tls/wire/suite_list.h"

namespace tazmir {

class TVxSSLServerConnection;

// The TLS settings of a server. A value.
class TVxSSLServerOptions {
 public:
  // Over TCP: switching TLS on returns at once, and a thread shakes hands and receives.
  bool AsyncStartTLS = false;

  TVxSSLProtocols Protocols = {TVxSSLProtocol::spTls12, TVxSSLProtocol::spTls13};

  // The client's order decides among those that the server's key can serve.
  TVxSSLCipherSuites CipherSuites = DefaultCipherSuites(true);

  TVxCompression Compression = TVxCompression::csNone;
  TVxKExNamedGroupTypes SupportedKExNamedGroups = kDefaultKExNamedGroups;
  TVxExtendedMasterSecretMode ExtendedMasterSecretMode = TVxExtendedMasterSecretMode::emsmAllow;
  bool ClientInitiatedRenegotiationIsAllowed = false;
  bool DisableCloseSocketOnShutdownAlert = false;
  int RecordSizeLimit = 0;  // To announce; 0 for none.

  bool IsClientCertificateRequired = false;
  TVxDistinguishedNameList CertificateAuthorities;  // Named to a client below TLS 1.3.
  bool AllowLoadCRLByHttp = true;
  bool DisableCRLValidation = false;
  bool IgnoreClientCertificateConstraints = false;
  bool IgnoreClientCertificateInsecurity = false;
  bool IgnoreClientCertificateValidity = false;
  bool TrustSelfSignedCertificate = false;
  bool TrustStorageCertificates = false;

  // 0 switches tickets off. Below TLS 1.3 one at most is sent.
  int NewSessionTicketDistributedCount = 2;

  // In seconds. Raises for less than 0 and for more than seven days.
  [[nodiscard]] int NewSessionTicketLifetime() const { return ticket_lifetime_; }
  void SetNewSessionTicketLifetime(int seconds);

  bool operator==(const TVxSSLServerOptions&) const = default;

 private:
  int ticket_lifetime_ = 600;
};

// The events of a server's handshake, which a listening server passes on to each connection. See
// their namesakes in TVxSecurityOptions.
struct TVxSSLServerEvents {
  TVxRemoteCertificateValidationEvent OnClientCertificateValidation;

  // May read the connection's ClientHelloExtensions and change its ServerHelloExtensions.
  std::function<void(TVxSSLServerConnection&, bool& cancel)> AfterClientHello;

  std::function<void(TVxSSLServerConnection&, const TVxSSLSessionInfo&, TVxNewSessionTicket&)>
      OnCreateNewSessionTicket;
  std::function<bool(TVxSSLServerConnection&, TVxNewSessionTicket&, TVxSSLSessionInfo&)>
      OnDecodeTicket;
  std::function<void(TVxSSLServerConnection&, TBytes& name, TSecureBytes& password)>
      OnGetTicketNameAndPassword;
  std::function<TSecureBytes(TVxSSLServerConnection&, ByteView ticket)> OnGetPasswordByTicketName;
};

}  // namespace tazmir
