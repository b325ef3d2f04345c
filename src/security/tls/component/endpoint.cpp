/*
 * Holds the current connection and forwards reading, writing, securing and closing to it, for the
 * client and the server side alike. Methods take a shared copy of the pointer under mutex_ and
 * then work without the lock, so another thread may disconnect or replace the connection while a
 * call is running. Open installs a connection and SetIsSecure runs the handshake with options
 * built at that moment. Received data is announced through a callback that fetches the
 * application's handler when it runs.
 */
#include "security/tls/component/endpoint.h"

#include "security/keys/crl_list.h"
#include "security/tls/connection/secure_connection.h"

namespace tazmir {

using enum TVxErrorCode;
using enum TVxEventCallMode;

TVxSSLEndpoint::TVxSSLEndpoint(TVxSSLConnectionEnd end, int timeout)
    : end_(end), timeout_(timeout) {}

TVxSSLEndpoint::~TVxSSLEndpoint() = default;

void TVxSSLEndpoint::Release() noexcept {
  try {
    Disconnect();
  } catch (const std::exception&) {
    // A destructor has nobody to tell.
  }
  Replace(nullptr);
  // Comes after Replace, since a connection still held here could queue further calls for this
  // object.
  RemoveAsyncEventsOf(this);
}

// --- The connection

std::shared_ptr<TCustomSecureConnection> TVxSSLEndpoint::Connection() const {
  const std::lock_guard lock(mutex_);
  return connection_;
}

// The old one goes outside the lock, since it waits for handlers that take it.
void TVxSSLEndpoint::Replace(std::shared_ptr<TCustomSecureConnection> connection) {
  std::unique_lock lock(mutex_);
  // The parameter now holds the old connection and releases it on return, after the unlock.
  connection_.swap(connection);
  lock.unlock();
}

void TVxSSLEndpoint::Open(const std::shared_ptr<TCustomSecureConnection>& connection,
                          const std::function<void()>& open) {
  // A connection that never opened has no end to report.
  const auto was_open = std::make_shared<std::atomic<bool>>(false);
  // The callback outlives this function, so the flag is shared with it rather than captured by
  // reference.
  connection->SetOnClose([this, was_open] {
    if (*was_open) Notify(AfterDisconnect);
  });
  connection->SetTimeout(timeout_);
  // Installed before it opens, so that Disconnect on another thread can reach a connection that is
  // still being made.
  Replace(connection);
  try {
    open();
    // SetReceiveHandler attaches only to a connection that is up, so a handler set earlier is
    // attached here.
    if (ReceiveHandler()) WatchReceiving(*connection);
    *was_open = true;
  } catch (...) {
    Replace(nullptr);
    throw;
  }
}

void TVxSSLEndpoint::Notify(const TNotifyEvent& event) {
  if (event) event(*this);
}

bool TVxSSLEndpoint::GetConnected() const {
  const auto connection = Connection();
  return connection && connection->GetConnected();
}

void TVxSSLEndpoint::Disconnect() {
  const auto connection = Connection();
  if (!connection) return;
  if (connection->GetConnected()) {
    Notify(BeforeDisconnect);
    connection->Disconnect();
  }
  // Runs even if the connection is no longer up; BeforeDisconnect is then not raised.
  connection->Close();
}

bool TVxSSLEndpoint::IsSecure() const {
  const auto connection = Connection();
  return connection && connection->IsSecure();
}

void TVxSSLEndpoint::SetIsSecure(bool secure) {
  const auto connection = Connection();
  if (!connection)
    throw EVxError(end_ == TVxSSLConnectionEnd::ceClient ? seClientClosed : seServerClosed);
  if (secure == connection->IsSecure()) return;
  // Stands outside the try block: if switching off raises, neither Close nor HandshakeFailed
  // follows.
  if (!secure) return connection->SetIsSecure(false);

  try {
    if (!connection->GetConnected()) throw EVxError(seConnectionClosed);
    // Built anew for each switch to TLS, so settings changed while plain take effect. Inside the
    // try block, because a failure to build them must also close the connection.
    connection->SetSecurityOptions(CreateSecurityOptions());
    connection->SetIsSecure(true);
  } catch (...) {
    connection->Close();
    // Lets the derived class drop what should not be used again; the client forgets the session it
    // would have offered.
    HandshakeFailed();
    throw;
  }
}

void TVxSSLEndpoint::Renegotiate() {
  const auto connection = Connection();
  if (connection && connection->GetConnected() && connection->IsSecure()) connection->Renegotiate();
}

std::optional<TVxSSLSessionInfo> TVxSSLEndpoint::GetSessionInfo() const {
  const auto connection = Connection();
  return connection ? connection->GetSessionInfo() : std::nullopt;
}

TTLSHelloExtensions TVxSSLEndpoint::PeerExtensions() const {
  const auto connection = Connection();
  return connection ? connection->GetPeerExtensions() : TTLSHelloExtensions();
}

std::shared_ptr<const Exception> TVxSSLEndpoint::LastError() const {
  const auto connection = Connection();
  return connection ? connection->GetError() : nullptr;
}

// --- Data

std::shared_ptr<TCustomSecureConnection> TVxSSLEndpoint::Readable() const {
  auto connection = Connection();
  // Data received before the connection ended can still be read, so being disconnected is not
  // enough to refuse. Writing has no such exception.
  return connection && (connection->GetConnected() || connection->HasData()) ? connection : nullptr;
}

size_t TVxSSLEndpoint::ReadNoWait(ByteSpan buffer) {
  const auto connection = Readable();
  return connection ? connection->ReadNoWait(buffer) : 0;
}

size_t TVxSSLEndpoint::ReadBuffer(ByteSpan buffer) {
  const auto connection = Readable();
  return connection ? connection->ReadBuffer(buffer) : 0;
}

size_t TVxSSLEndpoint::WriteBuffer(ByteView data) {
  const auto connection = Connection();
  if (!connection || !connection->GetConnected()) return 0;
  connection->Write(data);
  return data.size();
}

bool TVxSSLEndpoint::WaitForData(std::chrono::milliseconds timeout) {
  const auto connection = Readable();
  return connection && connection->WaitForData(timeout);
}

size_t TVxSSLEndpoint::DataAvailable() const {
  const auto connection = Readable();
  return connection ? connection->GetAvailable() : 0;
}

// --- Being told of data

TVxSSLEndpoint::TNotifyEvent TVxSSLEndpoint::ReceiveHandler() const {
  const std::lock_guard lock(mutex_);
  return on_receive_;
}

void TVxSSLEndpoint::SetReceiveHandler(TNotifyEvent handler) {
  {
    const std::lock_guard lock(mutex_);
    // The old handler is destroyed with the parameter, after the lock is released, so destructors
    // of what it captured cannot block on mutex_.
    on_receive_.swap(handler);
  }
  const auto connection = Connection();
  if (connection && connection->GetConnected()) WatchReceiving(*connection);
}

void TVxSSLEndpoint::WatchReceiving(TCustomSecureConnection& connection) {
  if (!ReceiveHandler()) return connection.SetOnDataReceived(nullptr);
  if (events_call_mode_ == ecAsynchronous) StartAsyncEventProcessor();
  // Captures no handler: CallReceiveHandler looks it up on delivery, so a call already queued uses
  // the handler set last, or does nothing if that is empty.
  connection.SetOnDataReceived([this, call = TAsyncCall::Bind<&TVxSSLEndpoint::CallReceiveHandler>(
                                          this)] { DeliverEvent(events_call_mode_, call, this); });
}

void TVxSSLEndpoint::CallReceiveHandler() try { Notify(ReceiveHandler()); } catch (const EAbort&) {
  // The handler gave up on purpose.
} catch (const std::exception& error) {
  if (OnAsyncError) OnAsyncError(*this, error);
  // In direct mode the exception goes on to the code that delivered the event. In the other modes
  // it ends here, after OnAsyncError.
  if (events_call_mode_ == ecDirectly) throw;
}

// --- Settings

void TVxSSLEndpoint::CheckClosed() const {
  if (GetConnected())
    throw EVxError(end_ == TVxSSLConnectionEnd::ceClient ? seClientOpened : seServerOpened);
}

// IsSecure alone does not refuse: a connection that was secure but has ended passes, since
// CheckClosed raises only while connected.
void TVxSSLEndpoint::CheckPlain() const {
  if (IsSecure()) CheckClosed();
}

void TVxSSLEndpoint::SetTimeout(int seconds) {
  timeout_ = seconds;
  if (const auto connection = Connection()) connection->SetTimeout(seconds);
}

void TVxSSLEndpoint::SetStorage(std::shared_ptr<TVxStorage> storage) {
  if (storage == storage_) return;
  Disconnect();
  storage_ = std::move(storage);
}

TVxCertificatePtr TVxSSLEndpoint::FindCertificate(const std::string& name) const {
  return storage_ ? storage_->Certificates().FindCertificate(name) : nullptr;
}

TVxSecurityOptions TVxSSLEndpoint::CommonOptions(
    void* sender, const TVxRemoteCertificateValidationEvent& on_validation,
    TRevocationCheck revocation) const {
  TVxSecurityOptions options;
  options.ConnectionEnd = end_;
  options.CACertificate = FindCertificate(ca_cert_name_);
  // Without a handler the option stays empty; a wrapper around an empty event would look like a
  // handler.
  if (on_validation) {
    options.OnRemoteCertificateValidation =
        [sender, on_validation](void*, const auto& certificate, const auto& chain, auto& errors) {
          on_validation(sender, certificate, chain, errors);
        };
  }
  if (revocation.is_on) {
    // The captures are copies, so later changes to the settings do not reach these options.
    // Holding the shared pointer keeps the storage alive for the raw pointer passed below.
    options.OnObtainCRL = [sender, revocation, storage = storage_, proxy = proxy_options_,
                           event = OnObtainCRL](void*, const TVxGeneralNames& point, bool update) {
      return TVxCRLList::ObtainCRL(sender, storage.get(), revocation.may_download, proxy, point,
                                   event, update);
    };
  }
  return options;
}

}  // namespace tazmir
