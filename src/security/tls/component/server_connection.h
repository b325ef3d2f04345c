#pragma once

#include <memory>
#include <string>

#include "security/tls/component/endpoint.h"
#include "security/tls/component/server_options.h"

namespace tazmir {

class TVxTCPConnection;

// The certificates that `names` lists: separated by ";", each perhaps in double quotes. Raises
// seStorageNoSet, and seObjectNotFound for a name that the storage does not have.
[[nodiscard]] TVxCertificateArray LoadCertificateChain(const TVxStorage* storage,
                                                       std::string_view names);

// The same for a chain to serve with: it also raises unless there is a leaf with its private key.
TVxCertificateArray LoadServerChain(const TVxStorage* storage, std::string_view names);

// The server's end of one TLS connection, over an accepted TCP connection or else over two events.
//
//   TVxSSLServerConnection connection;
//   connection.OnReceiveDataFromSource = [&](ByteSpan buffer) { return socket.ReadNoWait(buffer);
//   }; connection.OnSendDataToTarget = [&](ByteView data) { socket.Write(data); };
//   connection.SetStorage(storage);
//   connection.SetCertNameChain("leaf;issuer");
//   connection.Connect();
//   connection.SetIsSecure(true);
class TVxSSLServerConnection final : public TVxSSLEndpoint, public TVxSSLServerEvents {
 public:
  TVxSSLServerConnection();
  ~TVxSSLServerConnection() override;

  // Copies the settings and ServerHelloExtensions, but no events.
  void Assign(const TVxSSLServerConnection& source);

  // With a storage, raises unless it has the chain and the leaf's private key.
  void Connect() override;

  // For the next Connect. It is closed with this connection.
  void SetTCPConnection(std::shared_ptr<TVxTCPConnection> connection);

  // Without a TCP connection these carry the bytes, and OnOpen is called by each Connect.
  TVxReceiveDataFromSourceEvent OnReceiveDataFromSource;
  TVxSendDataToTargetEvent OnSendDataToTarget;
  std::function<void()> OnOpen;

  // --- Settings that cannot change while secure

  void SetTimeout(int seconds) override;
  [[nodiscard]] const TVxSSLServerOptions& Options() const { return options_; }
  void SetOptions(const TVxSSLServerOptions& options) { ChangeWhilePlain(options_, options); }

  // The names of the server's certificates in the storage, the leaf first, separated by ";".
  [[nodiscard]] const std::string& CertNameChain() const { return cert_name_chain_; }
  void SetCertNameChain(const std::string& names) { ChangeWhilePlain(cert_name_chain_, names); }

  // --- The rest

  // What the client sent, and what to answer with where it offered the same.
  [[nodiscard]] TTLSHelloExtensions ClientHelloExtensions() const { return PeerExtensions(); }
  [[nodiscard]] TTLSHelloExtensions& ServerHelloExtensions() { return hello_extensions_; }

  // Told that data has arrived, as EventsCallMode says. May be changed at any time.
  void SetOnAsyncReceiveData(TNotifyEvent handler) { SetReceiveHandler(std::move(handler)); }

  // What is wrong with the server's own chain. Check raises the error of the gravest status.
  [[nodiscard]] TVxCertificateStatusSet VerifyCertificateChain();
  void CheckCertificateChain();

 private:
  TVxSecurityOptions CreateSecurityOptions() override;
  void RelayEvents(TVxSecurityOptions& options);

  TVxSSLServerOptions options_;
  std::string cert_name_chain_;
  TTLSHelloExtensions hello_extensions_;
  std::shared_ptr<TVxTCPConnection> tcp_connection_;
};

}  // namespace tazmir
