#include "security/http/connection/secure_connection.h"

#include "foundation/async/cancellation_token.h"
#include "security/tls/component/client.h"
#include "security/transport/vio_tcp.h"

namespace tazmir {
namespace {

std::unique_ptr<TCRVioTcp> CreateVio(const TVxSecureConnectionParameters& parameters) {
  auto vio =
      std::make_unique<TCRVioTcp>(parameters.ProxyOptions, parameters.UserAgent,
                                  parameters.Hostname, parameters.Port, parameters.IPVersion);
  vio->SetBindAddress(parameters.BindAddress);
  return vio;
}

}  // namespace

TVxSecureConnection::TVxSecureConnection(const TVxSecureConnectionParameters& parameters)
    : TVxSecureConnection(parameters, CreateVio(parameters)) {}

TVxSecureConnection::TVxSecureConnection(const TVxSecureConnectionParameters& parameters,
                                         std::unique_ptr<TCRVioTcp> transport)
    : vio_(std::move(transport)) {
  if (!vio_) throw Exception("Invalid input arguments");
  if (parameters.IsSecure) {
    CreateSSLClient(parameters);
  } else {
    vio_->SetOnClose([this](TCRVio&) { NotifyDisconnect(); });
  }
  SetTimeout(parameters.Timeout);
  if (vio_->GetConnected()) Connect();
}

TVxSecureConnection::~TVxSecureConnection() {
  try {
    Close();
  } catch (const std::exception&) {
    // A destructor has nobody to tell.
  }
  tls_.reset();
  vio_->Close();  // Waits for a handler that closed the connection on the receive thread.
}

void TVxSecureConnection::CreateSSLClient(const TVxSecureConnectionParameters& parameters) {
  tls_ = std::make_unique<TVxSSLClient>();
  tls_->SetHostName(parameters.Hostname);
  tls_->SetPort(parameters.Port);
  tls_->SetEventsCallMode(TVxEventCallMode::ecDirectly);
  tls_->SetUseAsyncReceive(parameters.UseAsyncReceive);
  tls_->SetProxyOptions(parameters.ProxyOptions);
  tls_->AssignClientOptions(parameters.SSLOptions);
  tls_->AfterDisconnect = [this](TVxSSLEndpoint&) { NotifyDisconnect(); };
}

void TVxSecureConnection::NotifyDisconnect() {
  after_disconnect_.MarkDue();
  after_disconnect_.Deliver(*vio_);
}

void TVxSecureConnection::Connect(TVxCancellationToken* token) {
  if (Connected()) return;
  connect_time_ = SteadyNow();

  const TCancellationRegistration registration(token, [this] { ForceClose(); });
  if (!closed_ && !vio_->GetConnected()) vio_->Connect();
  if (closed_) {
    vio_->Close();  // A close just before the connect did not reach the new socket.
    throw SocketException::Aborted();
  }
  if (tls_) tls_->ConnectOverVio(*vio_);
  connected_ = true;
}

void TVxSecureConnection::Close() {
  if (closed_.exchange(true)) return;
  if (tls_ && connected_) tls_->Disconnect();
  vio_->Close();
}

void TVxSecureConnection::ForceClose() {
  if (!closed_.exchange(true)) vio_->Close();
}

bool TVxSecureConnection::CheckIsValid() {
  if (!(tls_ ? tls_->GetConnected() : vio_->GetConnected())) connected_ = false;
  return Connected();
}

void TVxSecureConnection::Disconnect() {
  if (const auto error = tls_ ? tls_->LastError() : nullptr) error->Raise();
  throw vio_->LastFailure().value_or(SocketException(
      "Error on data reading from the connection: \r\nAn existing connection was forcibly closed"));
}

size_t TVxSecureConnection::Write(ByteView data) {
  const TVioResult result = tls_ ? TVioResult{tls_->WriteBuffer(data)} : vio_->WriteAll(data);
  if (result.Count < data.size()) throw result.Error.value_or(SocketException::NotConnected());
  return result.Count;
}

size_t TVxSecureConnection::Read(ByteSpan buffer) {
  const TVioResult result = tls_ ? TVioResult{tls_->ReadNoWait(buffer)} : vio_->ReadOnce(buffer);
  if (result.Error) throw SocketException(*result.Error);
  if (result.Count == 0 && closed_) throw SocketException::Aborted();
  return result.Count;
}

bool TVxSecureConnection::WaitForChannel(std::chrono::milliseconds timeout) {
  return tls_ ? tls_->WaitForData(timeout) : vio_->GetConnected() && vio_->WaitForData(timeout);
}

bool TVxSecureConnection::GetIsSecure() const { return tls_ && tls_->IsSecure(); }

void TVxSecureConnection::SetIsSecure(bool secure) {
  if (!tls_ || tls_->IsSecure() == secure) return;
  if (secure) ClearReadBuffer();
  tls_->SetIsSecure(secure);
}

void TVxSecureConnection::Renegotiate() {
  if (tls_) tls_->Renegotiate();
}

void TVxSecureConnection::SetDisableCloseSocketOnShutdownAlert(bool on) {
  if (tls_) tls_->SetDisableCloseSocketOnShutdownAlert(on);
}

TVxSSLClient& TVxSecureConnection::RequireTls() const {
  if (!tls_) throw EVxError(TVxErrorCode::seConnectionNotSecure);
  return *tls_;
}

std::optional<TVxSSLSessionInfo> TVxSecureConnection::GetSessionInfo() const {
  return tls_ ? tls_->GetSessionInfo() : std::nullopt;
}

void TVxSecureConnection::SetSessionInfo(const TVxSSLSessionInfo& session) {
  RequireTls().SetSessionInfo(session);
}

void TVxSecureConnection::CopySessionInfoFrom(const TVxSecureConnection& source) {
  TVxSSLClient& tls = RequireTls();
  if (!source.tls_) throw EVxError(TVxErrorCode::seSourceConnectionNotSecure);
  if (!source.GetSessionInfo()) return;
  try {
    tls.CopySessionInfoFrom(*source.tls_);
  } catch (const EVxError& error) {
    if (error.ErrorCode() != TVxErrorCode::seSourceSessionTicketAbsent) throw;
  }
}

void TVxSecureConnection::SetOnAsyncReceive(TVioEvent handler) {
  if (!tls_) {
    vio_->SetOnAsyncReceive(handler);
    vio_->SetAsyncReceive(static_cast<bool>(handler));
  } else if (handler) {
    tls_->SetOnAsyncReceive([this, handler](TVxSSLEndpoint&) { handler(*vio_); });
  } else {
    tls_->SetOnAsyncReceive(nullptr);
  }
}

void TVxSecureConnection::SetTimeout(int seconds) {
  if (!connected_ || !tls_) vio_->SetTimeout(seconds);
  if (tls_) tls_->SetTimeout(seconds);
}

void TVxSecureConnection::SetSocketOption(int level, int option, int value) {
  vio_->SetSocketOption(level, option, value);
}

bool TVxSecureConnection::GetUsesProxy() const { return vio_->ProxyOptions().SystemProxyFound; }

std::string TVxSecureConnection::GetLocalIP() const {
  return vio_->GetConnected() ? vio_->GetLocalIP() : "";
}

int TVxSecureConnection::GetLocalPort() const {
  return vio_->GetConnected() ? vio_->GetLocalPort() : 0;
}

std::string TVxSecureConnection::GetRemoteIP() const {
  return vio_->GetConnected() ? vio_->GetRemoteIP() : "";
}

int TVxSecureConnection::GetRemotePort() const {
  return vio_->GetConnected() ? vio_->GetRemotePort() : 0;
}

}  // namespace tazmir
