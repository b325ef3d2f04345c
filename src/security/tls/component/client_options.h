#pragma once

#include <memory>
#include <string>

#include "runtime/callback.h"
#include "security/tls/security_options.h"
#include "security/tls/wire/suite_list.h"

namespace tazmir {

inline constexpr TVxSSLProtocols kDefaultClientProtocols = {TVxSSLProtocol::spTls11,
                                                            TVxSSLProtocol::spTls12};

// How a client judges its server.
struct TVxSSLClientPolicy {
  bool AllowLoadCRLByHttp = true;
  bool DisableCRLValidation = false;
  bool IgnoreServerCertificateConstraints = false;
  bool IgnoreServerCertificateInsecurity = false;
  bool IgnoreServerCertificateValidity = false;
  bool TrustSelfSignedCertificate = false;
  bool TrustServerCertificate = false;  // No verification, and no validation event.
  bool TrustStorageCertificates = false;
  bool UseClientInitiatedRenegotiation = false;

  // The name to announce and to check the certificate against; if empty, the client's HostName.
  std::string ServerName;

  bool operator==(const TVxSSLClientPolicy&) const = default;
};

// The TLS settings that the HTTP and WebSocket clients publish. A value.
//
// Connections made with equal options are interchangeable. For that, a storage equals only itself,
// and an event only its copies.
struct TVxSSLClientOptions : TVxSSLClientPolicy {
  TVxSSLCipherSuites CipherSuites = DefaultCipherSuites(false);
  TVxSSLProtocols Protocols = kDefaultClientProtocols;
  std::shared_ptr<TVxStorage> Storage;
  std::string ClientCertificateName;
  std::string CACertificateName;
  bool UseSecureSessionResumption = false;
  bool DisableInsertEmptyFragment = false;
  TTLSHelloExtensions ClientHelloExtensions;  // Beside the client's own, or in their place.

  // As TVxRemoteCertificateValidationEvent and TVxObtainCRLEvent.
  TCallback<void(void* sender, const TVxCertificatePtr& certificate,
                 const TVxCertificateArray& chain, TVxCertificateStatusSet& errors)>
      OnServerCertificateValidation;
  TCallback<TVxCRLPtr(void* sender, const TVxGeneralNames& distribution_point, bool update)>
      OnObtainCRL;

  bool operator==(const TVxSSLClientOptions&) const = default;
};

// A client's policy, and four switches that stand for extensions in its hello.
class TVxSSLSecurityOptions : public TVxSSLClientPolicy {
 public:
  // Switches on all but session resumption. `extensions` must outlive this object.
  explicit TVxSSLSecurityOptions(TTLSHelloExtensions& extensions);
  TVxSSLSecurityOptions(const TVxSSLSecurityOptions&) = delete;
  TVxSSLSecurityOptions& operator=(const TVxSSLSecurityOptions& source);

  [[nodiscard]] bool UseExtendedMasterSecret() const;
  void SetUseExtendedMasterSecret(bool on);
  [[nodiscard]] bool UseSecureSessionResumption() const;
  void SetUseSecureSessionResumption(bool on);
  [[nodiscard]] bool UseSecureRenegotiation() const;
  void SetUseSecureRenegotiation(bool on);
  [[nodiscard]] bool UseSignatureAlgorithmsExtension() const;
  void SetUseSignatureAlgorithmsExtension(bool on);

 private:
  TTLSHelloExtensions& extensions_;
};

}  // namespace tazmir
