/*
 * Serves each accepted TCP client with its own connection object, which lives on the stack of
 * DoProcessConnection and is filled by Configure from the server's settings. The chain checks
 * configure a temporary connection in the same way and never connect it, so they judge the
 * settings a real session would get.
 */
#include "security/tls/component/server.h"

namespace tazmir {

void TVxSSLServer::Assign(const TVxSSLServer& source) {
  SetIsSecure(source.is_secure_);
  SetStorage(source.storage_);
  SetCACertName(source.ca_cert_name_);
  SetCertNameChain(source.cert_name_chain_);
  TVxCustomTCPServer::Assign(source);
  ssl_options_ = source.ssl_options_;
  proxy_options_ = source.proxy_options_;
  hello_extensions_ = source.hello_extensions_;
}

void TVxSSLServer::SetStorage(std::shared_ptr<TVxStorage> storage) {
  if (storage == storage_) return;
  Close();
  storage_ = std::move(storage);
}

void TVxSSLServer::Activate() {
  // The result is not kept. The call runs before the base class activates, so whatever it raises
  // stops the activation. A plain server skips it.
  if (is_secure_) LoadServerChain(storage_.get(), cert_name_chain_);
  TVxCustomTCPServer::Activate();
}

void TVxSSLServer::Configure(TVxSSLServerConnection& connection) {
  connection.SetTimeout(Timeout());
  connection.SetOptions(ssl_options_);
  connection.SetStorage(storage_);
  connection.SetCACertName(ca_cert_name_);
  connection.SetCertNameChain(cert_name_chain_);
  connection.ProxyOptions() = proxy_options_;
  connection.ServerHelloExtensions() = hello_extensions_;
  connection.OnObtainCRL = OnObtainCRL;
  // Assigns just the base part that holds the shared events, from the server to the connection.
  static_cast<TVxSSLServerEvents&>(connection) = *this;
}

void TVxSSLServer::DoProcessConnection(const IVxTCPConnection& tcp_connection) {
  TVxSSLServerConnection connection;
  Configure(connection);
  connection.SetTCPConnection(tcp_connection);
  // Set before Connect. A failed handshake closes the connection, so this can run for a session
  // whose AfterSessionConnect never did.
  connection.AfterDisconnect = [&](TVxSSLEndpoint&) {
    if (AfterSessionDisconnect) AfterSessionDisconnect(*this, connection);
  };

  try {
    connection.Connect();
    connection.SetIsSecure(is_secure_);
    if (AfterSessionConnect) AfterSessionConnect(*this, connection);
  } catch (const std::exception& error) {
    if (OnSessionError) OnSessionError(*this, connection, error);
    throw;
  }
}

TVxCertificateStatusSet TVxSSLServer::VerifyCertificateChain() {
  TVxSSLServerConnection connection;
  Configure(connection);
  return connection.VerifyCertificateChain();
}

void TVxSSLServer::CheckCertificateChain() {
  TVxSSLServerConnection connection;
  Configure(connection);
  connection.CheckCertificateChain();
}

}  // namespace tazmir
