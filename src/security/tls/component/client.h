#pragma once

#include <string>
#include <string_view>

#include "security/tls/component/client_options.h"
#include "security/tls/component/endpoint.h"
#include "security/transport/ip_version.h"

namespace tazmir {

class TCRVio;
class TCRVioTcp;
class TVxCancellationToken;

// A TLS client.
//
//   TVxSSLClient client;
//   client.SetHostName("example.org");
//   client.SetPort(443);
//   client.Connect();
//   client.SetIsSecure(true);
//   client.WriteBuffer(request);
//
// The server's certificate must be issued for SecurityOptions().ServerName, or else for HostName().
class TVxSSLClient final : public TVxSSLEndpoint {
 public:
  TVxSSLClient();
  ~TVxSSLClient() override;

  // Copies the settings, but no events, extensions or session.
  void Assign(const TVxSSLClient& source);
  void AssignClientOptions(const TVxSSLClientOptions& options);

  // --- Connecting. None of these starts TLS.

  // The token can end the TCP connect.
  void Connect() override { Connect(nullptr); }
  void Connect(TVxCancellationToken* token);

  // Over a connected transport, which must outlive the connection and is closed with it.
  void ConnectOverVio(TCRVio& vio);
  void ConnectOverEvents(TVxReceiveDataFromSourceEvent receive, TVxSendDataToTargetEvent send);

  // Empty or 0, and without effect, unless connected over TCP.
  [[nodiscard]] std::string GetLocalIP() const;
  [[nodiscard]] int GetLocalPort() const;
  [[nodiscard]] std::string GetRemoteIP() const;
  [[nodiscard]] int GetRemotePort() const;
  void SetSocketOption(int level, int option, int value);

  // --- Resuming

  // Offers `session` in later handshakes with the host that it was made with, and narrows the
  // protocols and suites to the session's.
  void SetSessionInfo(const TVxSSLSessionInfo& session);

  // Raises seSourceConnectionNotSecure, or seSourceSessionTicketAbsent if there is nothing to
  // resume by.
  void CopySessionInfoFrom(const TVxSSLClient& source);

  // --- Settings that cannot change while connected. The two texts are stored trimmed.

  [[nodiscard]] const std::string& HostName() const { return host_name_; }
  void SetHostName(std::string_view name);
  [[nodiscard]] int Port() const { return port_; }
  void SetPort(int port) { ChangeWhileClosed(port_, port); }
  [[nodiscard]] const std::string& BindAddress() const { return bind_address_; }
  void SetBindAddress(std::string_view address);
  [[nodiscard]] TIPVersion IPVersion() const { return ip_version_; }
  void SetIPVersion(TIPVersion version) { ChangeWhileClosed(ip_version_, version); }
  [[nodiscard]] THttpOptions& HttpOptions() { return http_options_; }
  void SetHttpOptions(const THttpOptions& options);
  void SetProxyOptions(const TProxyOptions& options);

  // Whether a thread receives and decrypts in the background once TLS is on.
  [[nodiscard]] bool UseAsyncReceive() const { return use_async_receive_; }
  void SetUseAsyncReceive(bool on);

  // --- Settings that cannot change while secure

  [[nodiscard]] TVxSSLSecurityOptions& SecurityOptions() { return security_options_; }
  void SetSecurityOptions(const TVxSSLSecurityOptions& options);
  [[nodiscard]] TVxSSLCipherSuites& CipherSuites() { return cipher_suites_; }
  void SetCipherSuites(const TVxSSLCipherSuites& suites) {
    ChangeWhilePlain(cipher_suites_, suites);
  }
  [[nodiscard]] TVxSSLProtocols Protocols() const { return protocols_; }
  void SetProtocols(TVxSSLProtocols protocols) { ChangeWhilePlain(protocols_, protocols); }
  [[nodiscard]] TVxCompression Compression() const { return compression_; }
  void SetCompression(TVxCompression compression) { ChangeWhilePlain(compression_, compression); }
  [[nodiscard]] bool DisableInsertEmptyFragment() const { return disable_empty_fragment_; }
  void SetDisableInsertEmptyFragment(bool on) { ChangeWhilePlain(disable_empty_fragment_, on); }
  [[nodiscard]] int MinDHEKeyLength() const { return min_dhe_key_length_; }
  void SetMinDHEKeyLength(int bits) { ChangeWhilePlain(min_dhe_key_length_, bits); }

  // The client's certificate. If empty, the first of the storage whose issuer the server names.
  [[nodiscard]] const std::string& CertName() const { return cert_name_; }
  void SetCertName(const std::string& name) { ChangeWhilePlain(cert_name_, name); }

  // --- Other settings

  // With background receiving, leaves the transport open when the server ends TLS.
  [[nodiscard]] bool DisableCloseSocketOnShutdownAlert() const { return keep_socket_open_; }
  void SetDisableCloseSocketOnShutdownAlert(bool on);

  // What each hello starts from; a handshake adds to a copy. And what the last server answered.
  [[nodiscard]] TTLSHelloExtensions& ClientHelloExtensions() { return hello_extensions_; }
  [[nodiscard]] TTLSHelloExtensions ServerHelloExtensions() const { return PeerExtensions(); }

  std::string UserAgent;  // Shown to an HTTP proxy.

  TVxRemoteCertificateValidationEvent OnServerCertificateValidation;

  // Told that data has arrived, as EventsCallMode says. May be changed at any time.
  void SetOnAsyncReceive(TNotifyEvent handler) { SetReceiveHandler(std::move(handler)); }

 private:
  TVxSecurityOptions CreateSecurityOptions() override;
  void HandshakeFailed() override { session_.reset(); }

  void CheckCertificates() const;
  [[nodiscard]] std::shared_ptr<TCRVioTcp> ConnectedTcp() const;

  std::string host_name_;
  int port_ = 0;
  std::string bind_address_;
  TIPVersion ip_version_ = TIPVersion::ivIPv4;
  THttpOptions http_options_;
  bool use_async_receive_ = true;

  TTLSHelloExtensions hello_extensions_;
  TVxSSLSecurityOptions security_options_{hello_extensions_};
  TVxSSLCipherSuites cipher_suites_ = DefaultCipherSuites(false);
  TVxSSLProtocols protocols_ = kDefaultClientProtocols;
  TVxCompression compression_ = TVxCompression::csNone;
  bool disable_empty_fragment_ = false;
  int min_dhe_key_length_ = 1024;
  std::string cert_name_;
  bool keep_socket_open_ = false;
  std::optional<TVxSSLSessionInfo> session_;
};

}  // namespace tazmir
