#include "dataaccess/provider/option_properties.h"

namespace tazmir {

TPropertyTable<THttpOptions> HttpProperties() {
  using P = TProperty<THttpOptions>;
  static constexpr P kTable[] = {
      P::Stored<&THttpOptions::Enabled>(prHttpEnabled),
      P::Stored<&THttpOptions::Url>(prHttpUrl),
      P::Stored<&THttpOptions::Username>(prHttpUsername),
      P::Stored<&THttpOptions::Password>(prHttpPassword),
      P::Stored<&THttpOptions::Token>(prHttpToken),
      P::Stored<&THttpOptions::AuthenticationType>(prHttpAuthenticationType),
      P::Stored<&THttpOptions::TrustServerCertificate>(prHttpTrustServerCertificate),
  };
  return kTable;
}

TPropertyTable<TProxyOptions> ProxyProperties() {
  using P = TProperty<TProxyOptions>;
  static constexpr P kTable[] = {
      P::Stored<&TProxyOptions::Hostname>(prProxyHostname),
      P::Stored<&TProxyOptions::Port>(prProxyPort),
      P::Stored<&TProxyOptions::Username>(prProxyUsername),
      P::Stored<&TProxyOptions::Password>(prProxyPassword),
      P::Stored<&TProxyOptions::SocksVersion>(prProxySocksVersion),
      P::Stored<&TProxyOptions::ResolveDNS>(prProxyResolveDNS),
      P::Stored<&TProxyOptions::UseSystemSettings>(prProxyUseSystemSettings),
  };
  return kTable;
}

TPropertyTable<TSSLOptions> SSLProperties() {
  using P = TProperty<TSSLOptions>;
  static constexpr P kTable[] = {
      P::Stored<&TSSLOptions::Enabled>(prSSLEnabled),
      P::Stored<&TSSLOptions::CA>(prSSLCA),
      P::Stored<&TSSLOptions::Cert>(prSSLCert),
      P::Stored<&TSSLOptions::Key>(prSSLKey),
      P::Stored<&TSSLOptions::Cipher>(prSSLCipher),
      P::Stored<&TSSLOptions::IgnoreServerCertificateValidity>(
          prSSLIgnoreServerCertificateValidity),
      P::Stored<&TSSLOptions::IgnoreServerCertificateConstraints>(
          prSSLIgnoreServerCertificateConstraints),
      P::Stored<&TSSLOptions::TrustServerCertificate>(prSSLTrustServerCertificate),
      P::Stored<&TSSLOptions::IgnoreServerCertificateInsecurity>(
          prSSLIgnoreServerCertificateInsecurity),
      P::Stored<&TSSLOptions::KeyPassword>(prSSLKeyPassword),
  };
  return kTable;
}

TPropertyTable<TSSHOptions> SSHProperties() {
  using P = TProperty<TSSHOptions>;
  static constexpr P kTable[] = {
      P::Stored<&TSSHOptions::Enabled>(prSSHEnabled),
      P::Stored<&TSSHOptions::Hostname>(prSSHHostname),
      P::Stored<&TSSHOptions::Port>(prSSHPort),
      P::Stored<&TSSHOptions::Username>(prSSHUsername),
      P::Stored<&TSSHOptions::Password>(prSSHPassword),
      P::Stored<&TSSHOptions::ClientKey>(prSSHClientKey),
      P::Stored<&TSSHOptions::ServerKey>(prSSHServerKey),
      P::Stored<&TSSHOptions::Path>(prSSHPath),
      P::Stored<&TSSHOptions::ClientKeyPassword>(prSSHClientKeyPassword),
  };
  return kTable;
}

}  // namespace tazmir
