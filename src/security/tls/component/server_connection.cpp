/*
 * Turns the settings, certificate names and events of one server connection into the options that
 * TLS runs with, and opens that connection. Connect first tests that the chain can be loaded, then
 * builds a secure connection over the TCP connection it was given or, without one, over the two
 * data events. CreateSecurityOptions loads the chain again from the same storage and names, and
 * RelayEvents adds the handlers. Verifying the server's own chain needs no connection.
 */
#include "security/tls/component/server_connection.h"

#include "security/base/text_utils.h"
#include "security/tls/connection/secure_connection.h"
#include "security/tls/verify/certificate_chain.h"
#include "security/transport/tcp_connection.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;

constexpr int kDefaultTimeout = 120;

}  // namespace

TVxCertificateArray LoadCertificateChain(const TVxStorage* storage, std::string_view names) {
  if (!storage) throw EVxError(seStorageNoSet);
  TVxCertificateArray chain;
  for (const std::string& item : SplitTrimmed(names, ';')) {
    // An item that is empty once unquoted adds nothing, so "leaf;;issuer" gives two certificates,
    // the leaf in front.
    const std::string name = UnquoteText(item);
    if (!name.empty()) chain.push_back(storage->Certificates().GetCertificateByName(name));
  }
  return chain;
}

TVxCertificateArray LoadServerChain(const TVxStorage* storage, std::string_view names) {
  TVxCertificateArray chain = LoadCertificateChain(storage, names);
  if (chain.empty()) throw EVxError(seServerCertificateNotSpecified);
  // Only the first certificate is asked for its private key, so the order of the names matters:
  // "issuer;leaf" is refused if the storage has no private key for the issuer.
  if (!chain.front()->GetKey().GetIsPrivate()) throw EVxError(seCertificateMustBePrivate);
  return chain;
}

TVxSSLServerConnection::TVxSSLServerConnection()
    : TVxSSLEndpoint(TVxSSLConnectionEnd::ceServer, kDefaultTimeout) {}

TVxSSLServerConnection::~TVxSSLServerConnection() { Release(); }

void TVxSSLServerConnection::Assign(const TVxSSLServerConnection& source) {
  // The setters run one by one, so when one of them raises, the settings before it have already
  // been taken over.
  SetTimeout(source.Timeout());
  SetEventsCallMode(source.EventsCallMode());
  SetOptions(source.options_);
  SetStorage(source.Storage());
  SetCACertName(source.CACertName());
  SetCertNameChain(source.cert_name_chain_);
  ProxyOptions() = source.ProxyOptions();
  hello_extensions_ = source.hello_extensions_;
}

void TVxSSLServerConnection::SetTimeout(int seconds) {
  if (seconds != Timeout()) CheckPlain();
  TVxSSLEndpoint::SetTimeout(seconds);
}

void TVxSSLServerConnection::SetTCPConnection(std::shared_ptr<TVxTCPConnection> connection) {
  tcp_connection_ = std::move(connection);
}

void TVxSSLServerConnection::Connect() {
  if (GetConnected()) return;
  Notify(BeforeConnect);
  // Called for its errors alone, so that a missing name or key shows before anything is opened. It
  // comes after BeforeConnect, whose handler can thus still set the names.
  if (Storage()) LoadServerChain(Storage().get(), cert_name_chain_);

  if (tcp_connection_) {
    // The inner pointer refers to the Vio but shares ownership of the TCP connection, which
    // therefore lives as long as the socket holds it. The connecting step is empty because the
    // connection was accepted already.
    Open(std::make_shared<TSecureSocket>(
             std::shared_ptr<TCRVio>(tcp_connection_, &tcp_connection_->GetVio())),
         [] {});
  } else {
    // The events are copied here, so one that is assigned later takes effect at the next Connect.
    const auto connection =
        std::make_shared<TSecureConnection>(OnReceiveDataFromSource, OnSendDataToTarget, OnOpen);
    Open(connection, [&] { connection->Connect(); });
  }
  Notify(AfterConnect);
}

TVxSecurityOptions TVxSSLServerConnection::CreateSecurityOptions() {
  if (!Storage()) throw EVxError(seServerCertificateNotSpecified);
  TVxSecurityOptions options = CommonOptions(
      this, OnClientCertificateValidation,
      {.is_on = !options_.DisableCRLValidation, .may_download = options_.AllowLoadCRLByHttp});
  // The chain is loaded once, here, and each request gets that copy, so a bad name raises now and
  // not in the middle of a handshake.
  options.OnCertificateRequest =
      [chain = LoadServerChain(Storage().get(), cert_name_chain_)](const auto&) { return chain; };

  options.AsyncStartTLS = options_.AsyncStartTLS;
  options.Protocols = options_.Protocols;
  options.CipherSuites = options_.CipherSuites.GetCipherAlgorithms();
  options.Compression = options_.Compression;
  options.ServerHelloExtensions = hello_extensions_;
  options.SupportedKExNamedGroups = options_.SupportedKExNamedGroups;
  options.ExtendedMasterSecretMode = options_.ExtendedMasterSecretMode;
  options.ClientInitiatedRenegotiationIsAllowed = options_.ClientInitiatedRenegotiationIsAllowed;
  options.DisableCloseSocketOnShutdownAlert = options_.DisableCloseSocketOnShutdownAlert;
  options.RecordSizeLimit = options_.RecordSizeLimit;
  options.NewSessionTicketLifetime = options_.NewSessionTicketLifetime();
  options.NewSessionTicketDistributedCount = options_.NewSessionTicketDistributedCount;

  options.IsClientCertificateRequired = options_.IsClientCertificateRequired;
  options.CertificateAuthorities = options_.CertificateAuthorities;
  options.IgnoreRemoteCertificateConstraints = options_.IgnoreClientCertificateConstraints;
  options.IgnoreRemoteCertificateInsecurity = options_.IgnoreClientCertificateInsecurity;
  options.IgnoreRemoteCertificateValidity = options_.IgnoreClientCertificateValidity;
  options.TrustSelfSignedCertificate = options_.TrustSelfSignedCertificate;
  if (options_.TrustStorageCertificates) options.TrustedStorage = Storage();

  RelayEvents(options);
  return options;
}

// An event that is not set stays so, and the handshake does without.
void TVxSSLServerConnection::RelayEvents(TVxSecurityOptions& options) {
  const auto relay = [this](auto& target, const auto& event) {
    if (event) target = std::bind_front(event, std::ref(*this));
  };
  relay(options.OnCreateNewSessionTicket, OnCreateNewSessionTicket);
  relay(options.OnDecodeTicket, OnDecodeTicket);
  relay(options.OnGetTicketNameAndPassword, OnGetTicketNameAndPassword);
  relay(options.OnGetPasswordByTicketName, OnGetPasswordByTicketName);

  if (!AfterClientHello) return;
  // The extensions are copied after the handler has run, so what it changes in
  // ServerHelloExtensions still reaches this handshake; the copy made in CreateSecurityOptions is
  // older.
  options.AfterClientHello = [this](TTLSHelloExtensions& extensions, bool& cancel) {
    AfterClientHello(*this, cancel);
    extensions = hello_extensions_;
  };
}

TVxCertificateStatusSet TVxSSLServerConnection::VerifyCertificateChain() {
  // Loaded without the demand for a private key, so a chain can be verified that could not be
  // served with.
  const TVxCertificateArray chain = LoadCertificateChain(Storage().get(), cert_name_chain_);
  if (chain.empty()) throw EVxError(seServerCertificateNotSpecified);

  // As a client would see it that trusts the storage and asks for no particular host.
  TVxSecurityOptions options = CommonOptions(
      this, nullptr,
      {.is_on = !options_.DisableCRLValidation, .may_download = options_.AllowLoadCRLByHttp});
  options.ConnectionEnd = TVxSSLConnectionEnd::ceClient;
  options.OrderCertificateChain = false;
  options.TrustedStorage = Storage();
  return TVxTLSCertificateChain::VerifyChain(chain, options);
}

void TVxSSLServerConnection::CheckCertificateChain() {
  if (const auto error = TVxTLSCertificateChain::ErrorOf(VerifyCertificateChain()))
    throw EVxError(*error);
}

}  // namespace tazmir
