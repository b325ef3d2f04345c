#pragma once

#include <functional>
#include <memory>
#include <string>

#include "security/tls/component/server_connection.h"
#include "security/transport/server/tcp_server.h"

namespace tazmir {

// A listening TLS server. Each client gets a thread and a TVxSSLServerConnection, and its session
// lasts as long as AfterSessionConnect runs. So the events run on several threads at once.
//
// Set everything while inactive; the setters raise seServerOpened for a change while active.
class TVxSSLServer final : public TVxCustomTCPServer, public TVxSSLServerEvents {
 public:
  using TVxSessionEvent = std::function<void(TVxSSLServer&, TVxSSLServerConnection&)>;

  TVxSSLServer() = default;
  ~TVxSSLServer() override { DeactivateAndJoin(); }

  // Copies the settings, and no events.
  void Assign(const TVxSSLServer& source);

  // If false, sessions stay plain until their handler switches TLS on.
  [[nodiscard]] bool IsSecure() const { return is_secure_; }
  void SetIsSecure(bool secure) { Change(is_secure_, secure); }

  [[nodiscard]] const TVxSSLServerOptions& SSLOptions() const { return ssl_options_; }
  void SetSSLOptions(const TVxSSLServerOptions& options) { Change(ssl_options_, options); }

  // Changing it deactivates the server.
  [[nodiscard]] const std::shared_ptr<TVxStorage>& Storage() const { return storage_; }
  void SetStorage(std::shared_ptr<TVxStorage> storage);

  // As those of a connection.
  [[nodiscard]] const std::string& CACertName() const { return ca_cert_name_; }
  void SetCACertName(const std::string& name) { Change(ca_cert_name_, name); }
  [[nodiscard]] const std::string& CertNameChain() const { return cert_name_chain_; }
  void SetCertNameChain(const std::string& names) { Change(cert_name_chain_, names); }
  [[nodiscard]] TProxyOptions& ProxyOptions() { return proxy_options_; }
  [[nodiscard]] TTLSHelloExtensions& ServerHelloExtensions() { return hello_extensions_; }
  [[nodiscard]] TVxCertificateStatusSet VerifyCertificateChain();
  void CheckCertificateChain();

  TVxObtainCRLEvent OnObtainCRL;
  TVxSessionEvent AfterSessionConnect;
  TVxSessionEvent AfterSessionDisconnect;

  // For what the handshake or AfterSessionConnect raises.
  std::function<void(TVxSSLServer&, TVxSSLServerConnection&, const std::exception&)> OnSessionError;

 private:
  void Activate() override;
  bool HasProcessConnectionHandler() const override { return true; }
  void DoProcessConnection(const IVxTCPConnection& connection) override;

  void Configure(TVxSSLServerConnection& connection);

  bool is_secure_ = true;
  TVxSSLServerOptions ssl_options_;
  std::shared_ptr<TVxStorage> storage_;
  std::string ca_cert_name_;
  std::string cert_name_chain_;
  TProxyOptions proxy_options_;
  TTLSHelloExtensions hello_extensions_;
};

}  // namespace tazmir
