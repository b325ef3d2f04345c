/*
 * Runs the client end of a TLS connection: it keeps the settings, checks them, opens a transport
 * and turns the settings into options for the secure session. The ways to connect differ in the
 * transport, which is a socket made here, a caller's vio or a pair of callbacks, and they all end
 * in Open. CreateSecurityOptions gathers the fields into one object, including the session to
 * resume.
 */
#include "security/tls/component/client.h"

#include "runtime/text.h"
#include "security/tls/connection/secure_connection.h"
#include "security/tls/wire/extensions.h"
#include "security/transport/client_vio.h"
#include "security/transport/vio_tcp.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;

constexpr int kDefaultTimeout = 30;

TVxCertificateArray SelectCertificate(const TVxStorage& storage, const std::string& name,
                                      const TVxDistinguishedNameList& issuers) {
  // A configured name decides alone: the issuers are ignored, and a named certificate without its
  // private key means that none is chosen.
  if (!name.empty()) {
    const TVxCertificatePtr named = storage.Certificates().FindCertificate(name);
    if (named && named->GetKey().GetIsPrivate()) return {named};
    return {};
  }
  // The order of the issuers comes before that of the storage. If the server lists CA 1 and CA 2,
  // a certificate from CA 1 wins even when one from CA 2 was stored first. Only the direct issuer
  // is compared, and an empty list selects nothing.
  for (const TVxDistinguishedName& issuer : issuers) {
    for (const TVxCertificatePtr& certificate : storage.Certificates()) {
      if (certificate->GetIssuerName() == issuer && certificate->GetKey().GetIsPrivate())
        return {certificate};
    }
  }
  return {};
}

// An empty callback must become an empty function.
template <class Signature>
std::function<Signature> AsFunction(const TCallback<Signature>& callback) {
  return callback ? std::function<Signature>(callback) : nullptr;
}

}  // namespace

TVxSSLClient::TVxSSLClient() : TVxSSLEndpoint(TVxSSLConnectionEnd::ceClient, kDefaultTimeout) {
  http_options_.SetProxyOptions(&ProxyOptions());
  cipher_suites_.SetOnChange([this] { CheckPlain(); });
}

// Here the client's own members still exist; in the base destructor they would be gone.
TVxSSLClient::~TVxSSLClient() { Release(); }

// --- Settings

void TVxSSLClient::Assign(const TVxSSLClient& source) {
  SetBindAddress(source.bind_address_);
  SetHostName(source.host_name_);
  SetPort(source.port_);
  SetTimeout(source.Timeout());
  SetIPVersion(source.ip_version_);
  SetCipherSuites(source.cipher_suites_);
  SetCompression(source.compression_);
  SetProtocols(source.protocols_);
  SetDisableInsertEmptyFragment(source.disable_empty_fragment_);
  SetDisableCloseSocketOnShutdownAlert(source.keep_socket_open_);
  SetMinDHEKeyLength(source.min_dhe_key_length_);
  SetEventsCallMode(source.EventsCallMode());
  SetStorage(source.Storage());
  SetCertName(source.cert_name_);
  SetCACertName(source.CACertName());
  http_options_ = source.http_options_;  // With the proxy options.
  security_options_ = source.security_options_;
}

void TVxSSLClient::AssignClientOptions(const TVxSSLClientOptions& options) {
  CheckPlain();
  SetCipherSuites(options.CipherSuites);
  SetProtocols(options.Protocols);
  SetStorage(options.Storage);
  SetCertName(options.ClientCertificateName);
  SetCACertName(options.CACertificateName);
  SetDisableInsertEmptyFragment(options.DisableInsertEmptyFragment);
  // Assigns only the policy base of security_options_, so its other members keep their values.
  static_cast<TVxSSLClientPolicy&>(security_options_) = options;
  security_options_.SetUseSecureSessionResumption(options.UseSecureSessionResumption);
  OnServerCertificateValidation = AsFunction(options.OnServerCertificateValidation);
  OnObtainCRL = AsFunction(options.OnObtainCRL);
  // Adds to the extensions already held, which are not cleared first. The pointers must not be
  // null.
  for (const auto& extension : options.ClientHelloExtensions) hello_extensions_.Put(*extension);
}

void TVxSSLClient::SetHostName(std::string_view name) {
  // A name of blanks becomes empty here, and Connect then raises seWrongHostname.
  ChangeWhileClosed(host_name_, std::string(Trim(name)));
}

void TVxSSLClient::SetBindAddress(std::string_view address) {
  ChangeWhileClosed(bind_address_, std::string(Trim(address)));
}

void TVxSSLClient::SetHttpOptions(const THttpOptions& options) {
  CheckClosed();
  http_options_ = options;
}

void TVxSSLClient::SetProxyOptions(const TProxyOptions& options) {
  CheckClosed();
  ProxyOptions() = options;
}

void TVxSSLClient::SetUseAsyncReceive(bool on) {
  CheckClosed();
  use_async_receive_ = on;
}

void TVxSSLClient::SetSecurityOptions(const TVxSSLSecurityOptions& options) {
  CheckPlain();
  security_options_ = options;
}

void TVxSSLClient::SetDisableCloseSocketOnShutdownAlert(bool on) {
  // The field serves the next connection, through CreateSecurityOptions, and the call changes the
  // one that exists now.
  keep_socket_open_ = on;
  if (const auto connection = Connection()) connection->SetDisableCloseSocketOnShutdownAlert(on);
}

// --- Connecting

void TVxSSLClient::CheckCertificates() const {
  if (!Storage() && !(cert_name_.empty() && CACertName().empty())) throw EVxError(seStorageNoSet);
  const TVxCertificatePtr own = FindCertificate(cert_name_);
  // A lookup that gives null raises nothing here; SelectCertificate then offers no certificate.
  if (own && !own->GetKey().GetIsPrivate()) throw EVxError(seCertificateMustBePrivate);
}

void TVxSSLClient::Connect(TVxCancellationToken* token) {
  if (GetConnected()) return;
  // Comes before the checks, so the handler can still set the host, the port or the certificate.
  Notify(BeforeConnect);
  if (host_name_.empty()) throw EVxError(seWrongHostname);
  if (port_ == 0) throw EVxError(seWrongPort);
  CheckCertificates();

  const auto socket = std::make_shared<TSecureSocket>(
      CreateClientVio(http_options_, ProxyOptions(), UserAgent, host_name_, port_, ip_version_));
  Open(socket, [&] {
    // The local address has to be bound before the socket connects.
    if (!bind_address_.empty()) socket->SetBindAddress(bind_address_);
    socket->Connect(token);
  });
  Notify(AfterConnect);
}

void TVxSSLClient::ConnectOverVio(TCRVio& vio) {
  CheckCertificates();
  // Runs after the check, so a bad certificate setting leaves the current connection alone.
  Disconnect();
  // The deleter does nothing: the caller owns the vio and must keep it alive as long as the
  // connection uses it. The empty action means that the vio is not connected here.
  Open(std::make_shared<TSecureSocket>(std::shared_ptr<TCRVio>(&vio, [](TCRVio*) {})), [] {});
}

void TVxSSLClient::ConnectOverEvents(TVxReceiveDataFromSourceEvent receive,
                                     TVxSendDataToTargetEvent send) {
  CheckCertificates();
  Disconnect();
  const auto connection = std::make_shared<TSecureConnection>(std::move(receive), std::move(send));
  Open(connection, [&] { connection->Connect(); });
}

std::shared_ptr<TCRVioTcp> TVxSSLClient::ConnectedTcp() const {
  // The result is null for a connection over events, for a socket that is not connected and for a
  // vio that is not TCP. The getters below then give an empty string or 0, and SetSocketOption
  // does nothing.
  const auto socket = std::dynamic_pointer_cast<TSecureSocket>(Connection());
  return socket && socket->GetConnected() ? std::dynamic_pointer_cast<TCRVioTcp>(socket->Vio())
                                          : nullptr;
}

std::string TVxSSLClient::GetLocalIP() const {
  const auto tcp = ConnectedTcp();
  return tcp ? tcp->GetLocalIP() : "";
}

int TVxSSLClient::GetLocalPort() const {
  const auto tcp = ConnectedTcp();
  return tcp ? tcp->GetLocalPort() : 0;
}

std::string TVxSSLClient::GetRemoteIP() const {
  const auto tcp = ConnectedTcp();
  return tcp ? tcp->GetRemoteIP() : "";
}

int TVxSSLClient::GetRemotePort() const {
  const auto tcp = ConnectedTcp();
  return tcp ? tcp->GetRemotePort() : 0;
}

void TVxSSLClient::SetSocketOption(int level, int option, int value) {
  if (const auto tcp = ConnectedTcp()) tcp->SetSocketOption(level, option, value);
}

// --- TLS

void TVxSSLClient::SetSessionInfo(const TVxSSLSessionInfo& session) {
  CheckPlain();
  session_ = session;
  session_->SetResumable(true);
  // The settings are narrowed to what the session was made with, since it can only be resumed on
  // those terms.
  cipher_suites_ = TVxSSLCipherSuites{session.CipherAlgorithm};
  protocols_ = {session.Protocol};
  compression_ = session.Compression;
  disable_empty_fragment_ = session.DisableInsertEmptyFragment;
  // Otherwise CreateSecurityOptions would drop the session again.
  if (session.Protocol != TVxSSLProtocol::spTls13)
    security_options_.SetUseSecureSessionResumption(true);
}

void TVxSSLClient::CopySessionInfoFrom(const TVxSSLClient& source) {
  const std::optional<TVxSSLSessionInfo> session = source.GetSessionInfo();
  if (!session) throw EVxError(seSourceConnectionNotSecure);
  // A TLS 1.3 session needs a ticket, even if it has an ID. An older one passes with either.
  const bool has_id = session->Protocol != TVxSSLProtocol::spTls13 && !session->SessionID.empty();
  if (!has_id && session->Tickets.empty()) throw EVxError(seSourceSessionTicketAbsent);
  SetSessionInfo(*session);
}

TVxSecurityOptions TVxSSLClient::CreateSecurityOptions() {
  const TVxSSLSecurityOptions& policy = security_options_;
  if (Storage()) CheckCertificates();
  if (session_ && session_->Protocol != TVxSSLProtocol::spTls13 &&
      !policy.UseSecureSessionResumption()) {
    // Clears the field itself, so later connections do not try this session either unless it is
    // set again.
    session_.reset();
  }

  TVxSecurityOptions options = CommonOptions(
      this, OnServerCertificateValidation,
      {.is_on = !policy.DisableCRLValidation, .may_download = policy.AllowLoadCRLByHttp});
  options.Protocols = protocols_;
  options.CipherSuites = cipher_suites_.GetCipherAlgorithms();
  options.Compression = compression_;
  options.ClientHelloExtensions = hello_extensions_;
  options.SessionInfo = session_;
  options.MinDHEKeyLength = min_dhe_key_length_;
  options.DisableInsertEmptyFragment = disable_empty_fragment_;
  options.DisableCloseSocketOnShutdownAlert = keep_socket_open_;
  options.AsyncReceive = use_async_receive_;

  // ServerName lets the certificate be checked against another name than the one connected to, as
  // when host_name_ is an IP address.
  options.CertificateHostName = policy.ServerName.empty() ? host_name_ : policy.ServerName;
  options.IgnoreRemoteCertificateConstraints = policy.IgnoreServerCertificateConstraints;
  options.IgnoreRemoteCertificateInsecurity = policy.IgnoreServerCertificateInsecurity;
  options.IgnoreRemoteCertificateValidity = policy.IgnoreServerCertificateValidity;
  options.TrustSelfSignedCertificate = policy.TrustSelfSignedCertificate;
  options.TrustRemoteCertificate = policy.TrustServerCertificate;
  options.UseClientInitiatedRenegotiation = policy.UseClientInitiatedRenegotiation;

  // Without this flag the storage still supplies the client's own certificate.
  if (policy.TrustStorageCertificates) options.TrustedStorage = Storage();
  if (Storage()) {
    // The name is captured as a copy, so changing cert_name_ later does not affect these options.
    options.OnCertificateRequest = [storage = Storage(), name = cert_name_](const auto& issuers) {
      return SelectCertificate(*storage, name, issuers);
    };
  }
  return options;
}

}  // namespace tazmir
