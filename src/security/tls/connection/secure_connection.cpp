/*
 * Carries application data, in plain or through a TLS controller, over either a socket or two
 * callbacks of the application. The base class chooses the way by is_secure_ and leaves opening,
 * reading, writing and closing the transport to its two subclasses. StartTLS makes a controller
 * through the subclass, swaps it in and starts the handshake, either from Connect or from
 * SetIsSecure on an open transport. The mutex guards the controller pointer, the kept error and
 * the data handler, which several threads may share.
 */
#include "security/tls/connection/secure_connection.h"

#include <algorithm>

#include "foundation/async/cancellation_token.h"
#include "runtime/clock.h"
#include "security/tls/connection/socket_controller.h"
#include "security/transport/vio_tcp.h"

namespace tazmir {

using enum TVxErrorCode;
using std::chrono::milliseconds;

// --- TCustomSecureConnection

TCustomSecureConnection::~TCustomSecureConnection() = default;

// The returned pointer keeps the controller alive while another thread replaces or drops it. It is
// null until TLS has been started, and again after a failed start.
std::shared_ptr<TSecureController> TCustomSecureConnection::Controller() const {
  const std::lock_guard lock(mutex_);
  return controller_;
}

template <class Operation>
auto TCustomSecureConnection::Recording(const Operation& operation) {
  const auto keep = [this](std::shared_ptr<const Exception> error) {
    const std::lock_guard lock(mutex_);
    error_ = std::move(error);
  };
  // Cleared first, so that GetError does not report the failure of an earlier operation after this
  // one succeeds.
  keep(nullptr);
  try {
    return operation();
  } catch (const std::exception& error) {
    keep(KeepError(error));
    throw;
  }
}

void TCustomSecureConnection::SetTimeout(int seconds) {
  // Zero and negative values both mean the longest timeout, which also caps the others; 30 becomes
  // 30000 milliseconds if that is below the cap.
  timeout_ = seconds <= 0 ? kLongestTimeout
                          : std::min<milliseconds>(std::chrono::seconds(seconds), kLongestTimeout);
  if (const auto controller = Controller()) controller->SetTimeout(timeout_);
}

void TCustomSecureConnection::SetDisableCloseSocketOnShutdownAlert(bool on) {
  // The stored option serves the next StartTLS; a controller that already runs has its own copy
  // and must be told.
  options_.DisableCloseSocketOnShutdownAlert = on;
  if (const auto controller = Controller()) controller->SetDisableCloseSocketOnShutdownAlert(on);
}

void TCustomSecureConnection::SetOnDataReceived(TCallback<void()> handler) {
  {
    const std::lock_guard lock(mutex_);
    on_data_received_ = handler;
  }
  if (const auto controller = Controller()) controller->SetOnDataReceived(std::move(handler));
}

void TCustomSecureConnection::Connect(TVxCancellationToken* token) {
  OpenTransport(token);
  if (token) token->ThrowIfCancellationRequested();
  if (is_secure_) StartTLS();
}

bool TCustomSecureConnection::GetConnected() const {
  const auto controller = Controller();
  return IsTransportOpen() && !(controller && controller->IsClosed());
}

void TCustomSecureConnection::Disconnect() noexcept try {
  if (!GetConnected()) return;
  if (const auto controller = Controller()) return controller->Shutdown();
  ShutdownTransport();
} catch (const std::exception&) {
  // The peer learns of the end from the close instead.
}

void TCustomSecureConnection::Close() {
  if (const auto controller = Controller()) return controller->Close();
  CloseTransport();
}

void TCustomSecureConnection::TransportClosed() {
  // A copy, so that a listener may replace on_close_ while it runs without destroying itself.
  const std::function<void()> listener = on_close_;
  if (const auto controller = Controller()) controller->SetError(nullptr);
  if (listener) listener();
}

void TCustomSecureConnection::SetIsSecure(bool secure) {
  // The exchange makes a repeated call with the same value do nothing. Without an open transport
  // the flag just waits for Connect, which then starts TLS.
  if (is_secure_.exchange(secure) != secure && secure && IsTransportOpen()) StartTLS();
}

void TCustomSecureConnection::StartTLS() try {
  Recording([this] {
    TVxSecurityOptions options = options_;
    options.Timeout = timeout_;
    const std::shared_ptr<TSecureController> controller = CreateController(std::move(options));

    std::unique_lock lock(mutex_);
    const auto previous = std::exchange(controller_, controller);
    const TCallback<void()> on_data_received = on_data_received_;
    // The lock is let go before the controllers are called, since they may call back into this
    // object and need it again.
    lock.unlock();

    if (previous) previous->HandOver(*controller);
    controller->SetOnDataReceived(on_data_received);
    controller->StartHandshake();
  });
} catch (...) {
  // Close comes first, while controller_ is still set and can do the closing. The pointer is then
  // moved out under the lock, but the controller is released after it, as its end may lead back
  // here. An error that Recording kept stays for GetError.
  Close();
  is_secure_ = false;
  std::unique_lock lock(mutex_);
  const auto failed = std::move(controller_);
  lock.unlock();
  throw;
}

void TCustomSecureConnection::Renegotiate() {
  const auto controller = Controller();
  if (!controller || !GetConnected()) throw EVxError(seConnectionNotSecure);
  controller->Renegotiate();
}

void TCustomSecureConnection::Write(ByteView data) {
  Recording([&] {
    if (!is_secure_) return WriteToTransport(data);
    const auto controller = Controller();
    // Once the connection is meant to be secure, data does not fall back to the plain transport,
    // even if no controller exists yet. Reading in that state gives 0 instead.
    if (!controller) throw SocketException("Socket error");
    controller->Send(data);
  });
}

size_t TCustomSecureConnection::ReadNoWait(ByteSpan buffer) {
  return Recording([&] {
    if (!is_secure_) return ReadFromTransport(buffer);
    const auto controller = Controller();
    return controller ? controller->Receive(buffer) : 0;
  });
}

size_t TCustomSecureConnection::ReadBuffer(ByteSpan buffer) {
  const TInstant deadline = SteadyNow() + timeout_.load();
  size_t done = 0;
  while (done < buffer.size()) {
    const size_t count = ReadNoWait(buffer.subspan(done));
    done += count;
    // The deadline is looked at after a read, so a buffer that is not empty gets at least one, and
    // a slow read can overrun it. With 10 bytes wanted and reads of 4, 4 and 0, the result is 8.
    if (count == 0 || SteadyNow() > deadline) break;
  }
  return done;
}

bool TCustomSecureConnection::WaitForData(milliseconds timeout) {
  if (!is_secure_) return WaitForTransport(timeout);
  const auto controller = Controller();
  return controller && controller->WaitForData(timeout);
}

size_t TCustomSecureConnection::GetAvailable() {
  // The plain transport tells only whether there is data, so 1 stands for some and is not a
  // length.
  if (!is_secure_) return WaitForTransport({}) ? 1 : 0;
  const auto controller = Controller();
  return controller ? controller->DataLength() : 0;
}

bool TCustomSecureConnection::HasData() const {
  const auto controller = Controller();
  return is_secure_ && controller && controller->HasData();
}

std::shared_ptr<const Exception> TCustomSecureConnection::GetError() const {
  const std::lock_guard lock(mutex_);
  return error_ || !controller_ ? error_ : controller_->GetError();
}

std::optional<TVxSSLSessionInfo> TCustomSecureConnection::GetSessionInfo() const {
  if (const auto controller = Controller()) return controller->GetSessionInfo();
  return std::nullopt;
}

TTLSHelloExtensions TCustomSecureConnection::GetPeerExtensions() const {
  const auto controller = Controller();
  return controller ? controller->GetPeerExtensions() : TTLSHelloExtensions();
}

// --- TSecureSocket

TSecureSocket::TSecureSocket(std::shared_ptr<TCRVio> vio) : vio_(std::move(vio)) {
  // The handler that the Vio already had is kept and runs first, then this object's own listener
  // is told.
  vio_->SetOnClose([this, owners = vio_->GetOnClose()](TCRVio& sender) {
    if (owners) owners(sender);
    TransportClosed();
  });
}

TSecureSocket::~TSecureSocket() {
  try {
    // Has to happen here, because from the base destructor the virtual CloseTransport would no
    // longer reach this class. The handlers go only afterwards, so the close is still reported;
    // they hold this object's address and must not outlive it.
    Close();
  } catch (const std::exception&) {
    // A destructor has nobody to tell.
  }
  vio_->SetOnClose(nullptr);  // Waits for a notification on another thread.
  vio_->SetOnAsyncReceive(nullptr);
}

void TSecureSocket::SetTimeout(int seconds) {
  TCustomSecureConnection::SetTimeout(seconds);
  vio_->SetTimeout(seconds);
  vio_->SetSendTimeout(seconds);
}

void TSecureSocket::SetOnDataReceived(TCallback<void()> handler) {
  TCustomSecureConnection::SetOnDataReceived(handler);
  // While secure, the controller reports the data, so the Vio's own notification is set up for
  // plain connections alone.
  if (IsSecure()) return;
  vio_->SetOnAsyncReceive(handler ? TVioEvent([handler](TCRVio&) { handler(); }) : nullptr);
  vio_->SetAsyncReceive(static_cast<bool>(handler));
}

void TSecureSocket::SetBindAddress(const std::string& address) {
  if (auto* tcp = dynamic_cast<TCRVioTcp*>(vio_.get())) {
    tcp->SetBindAddress(address);
    tcp->Bind();
  }
}

void TSecureSocket::OpenTransport(TVxCancellationToken* token) try {
  if (token) token->ThrowIfCancellationRequested();
  // Cancelling closes the Vio from outside, which makes a waiting Connect fail with a
  // SocketException. The handler below then asks the token again, so the caller sees a
  // cancellation and not a socket error; without one, the socket's error goes on.
  const TCancellationRegistration cancel(token, [this] { vio_->Close(); });
  vio_->Connect();
} catch (const SocketException&) {
  if (token) token->ThrowIfCancellationRequested();
  throw;
}

bool TSecureSocket::IsTransportOpen() const { return vio_->GetConnected(); }

size_t TSecureSocket::ReadFromTransport(ByteSpan buffer) { return ReadFromVio(*vio_, buffer); }

void TSecureSocket::WriteToTransport(ByteView data) { WriteToVio(*vio_, data); }

bool TSecureSocket::WaitForTransport(milliseconds timeout) { return vio_->WaitForData(timeout); }

void TSecureSocket::ShutdownTransport() {
  if (auto* tcp = dynamic_cast<TCRVioTcp*>(vio_.get())) tcp->ShutdownSocket(SHUT_RDWR);
}

void TSecureSocket::CloseTransport() { vio_->Close(); }

std::shared_ptr<TSecureController> TSecureSocket::CreateController(TVxSecurityOptions options) {
  // The Vio must stop receiving by itself before the controller reads from it, or two readers
  // would take parts of the same records.
  vio_->SetAsyncReceive(false);
  // Either flag switches on both: with AsyncReceive off and AsyncStartTLS on, both end up on.
  options.AsyncReceive = options.AsyncStartTLS = options.AsyncReceive || options.AsyncStartTLS;
  return std::make_shared<TSecureSocketController>(std::move(options), vio_);
}

// --- TSecureConnection

TSecureConnection::TSecureConnection(TVxReceiveDataFromSourceEvent receive,
                                     TVxSendDataToTargetEvent send,
                                     std::function<void()> on_connect)
    : receive_(std::move(receive)), send_(std::move(send)), on_connect_(std::move(on_connect)) {}

TSecureConnection::~TSecureConnection() {
  try {
    Close();
  } catch (const std::exception&) {
    // A destructor has nobody to tell.
  }
}

void TSecureConnection::CheckEvents() const {
  if (send_ && receive_) return;
  // With both events missing, the one for sending is named.
  throw EVxError::CreateFmtCode(seEventHandlerNotDefined,
                                send_ ? "OnReceiveDataFromSource" : "OnSendDataToTarget");
}

void TSecureConnection::OpenTransport(TVxCancellationToken*) {
  if (on_connect_) on_connect_();
  // Set only after the event has returned, so if it raises, the connection does not count as open.
  connected_ = true;
}

size_t TSecureConnection::ReadFromTransport(ByteSpan buffer) {
  CheckEvents();
  return receive_(buffer);
}

void TSecureConnection::WriteToTransport(ByteView data) {
  CheckEvents();
  send_(data);
}

void TSecureConnection::CloseTransport() {
  // The exchange lets only the first close notify. The controller's OnClose leads here as well,
  // and the destructor closes once more.
  if (connected_.exchange(false)) TransportClosed();
}

std::shared_ptr<TSecureController> TSecureConnection::CreateController(TVxSecurityOptions options) {
  CheckEvents();
  options.AsyncReceive = options.AsyncStartTLS = false;
  options.DisableCloseOnFree = true;  // This object closes it first, and is gone by then.
  // The callbacks cannot tell whether data is ready, so any wait but zero is answered with yes at
  // once, and the read that follows does the waiting: 500 milliseconds give true, 0 gives false.
  return std::make_shared<TSecureController>(
      std::move(options),
      TControllerEvents{.OnReadData = receive_,
                        .OnWriteData = send_,
                        .OnWaitForData = [](milliseconds timeout) { return timeout.count() != 0; },
                        .OnClose = [this] { CloseTransport(); }});
}

}  // namespace tazmir
