#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/event.h"
#include "security/base/async_event.h"
#include "security/base/error.h"
#include "security/tls/connection/data_events.h"
#include "security/tls/security_options.h"
#include "security/transport/options.h"

namespace tazmir {

class TCustomSecureConnection;

// What the TLS client and the server's connection have in common. Either is first connected, which
// gives a plain byte stream, and then made secure, which runs the handshake.
//
// Settings and events belong to one thread; set the events before connecting. Once connected, one
// thread may read while others write, and any thread may call Disconnect, which ends what the
// others are waiting for. A handler may disconnect its endpoint, but not destroy it.
//
// A setter that is given a new value at the wrong time raises seClientOpened or seServerOpened.
class TVxSSLEndpoint {
 public:
  using TNotifyEvent = std::function<void(TVxSSLEndpoint&)>;

  TVxSSLEndpoint(const TVxSSLEndpoint&) = delete;
  TVxSSLEndpoint& operator=(const TVxSSLEndpoint&) = delete;
  virtual ~TVxSSLEndpoint();

  // --- The connection

  [[nodiscard]] bool GetConnected() const;
  void SetConnected(bool connected) { connected ? Connect() : Disconnect(); }
  virtual void Connect() = 0;
  void Disconnect();  // Sends close_notify first.

  // Switching on returns when the peer's Finished has been verified. If it raises, the connection
  // is closed. Before the first connect it raises seClientClosed or seServerClosed.
  [[nodiscard]] bool IsSecure() const;
  void SetIsSecure(bool secure);

  // Starts a new handshake, or in TLS 1.3 a key update. Does nothing unless connected and secure.
  void Renegotiate();

  // A copy of the current session. Tickets of TLS 1.3 arrive after the handshake.
  [[nodiscard]] std::optional<TVxSSLSessionInfo> GetSessionInfo() const;

  // Null if nothing has failed.
  [[nodiscard]] std::shared_ptr<const Exception> LastError() const;

  // --- Data

  // Waits for the first byte and takes what is there; 0 is the end. What arrived before a failure
  // is handed out first, and then the failure is raised, once.
  size_t ReadNoWait(ByteSpan buffer);

  // Fills `buffer`, unless the connection ends or the time-out passes.
  size_t ReadBuffer(ByteSpan buffer);

  // Writes everything or raises; but gives 0 when not connected.
  size_t WriteBuffer(ByteView data);

  // With TLS, whether there is a decrypted byte: false also when the connection has ended.
  bool WaitForData(std::chrono::milliseconds timeout = kInfinite);
  [[nodiscard]] size_t DataAvailable() const;

  // --- Settings

  // In seconds; 0 is no limit.
  [[nodiscard]] int Timeout() const { return timeout_; }
  virtual void SetTimeout(int seconds);

  // Where the handler of received data runs. Not while connected.
  [[nodiscard]] TVxEventCallMode EventsCallMode() const { return events_call_mode_; }
  void SetEventsCallMode(TVxEventCallMode mode) { ChangeWhileClosed(events_call_mode_, mode); }

  // Holds the certificates that the other settings name. Changing it disconnects.
  [[nodiscard]] const std::shared_ptr<TVxStorage>& Storage() const { return storage_; }
  void SetStorage(std::shared_ptr<TVxStorage> storage);

  // The only root to trust, if the storage has it. Not while secure.
  [[nodiscard]] const std::string& CACertName() const { return ca_cert_name_; }
  void SetCACertName(const std::string& name) { ChangeWhilePlain(ca_cert_name_, name); }

  // Also for downloading CRLs.
  [[nodiscard]] TProxyOptions& ProxyOptions() { return proxy_options_; }
  [[nodiscard]] const TProxyOptions& ProxyOptions() const { return proxy_options_; }

  // --- Events

  TNotifyEvent BeforeConnect;
  TNotifyEvent AfterConnect;
  TNotifyEvent BeforeDisconnect;
  TNotifyEvent AfterDisconnect;  // On whichever thread closed the transport, for whatever reason.

  // For what the handler of received data raises, other than EAbort.
  std::function<void(TVxSSLEndpoint&, const std::exception&)> OnAsyncError;

  // Its sender is the client or the server's connection, as is that of the validation events.
  TVxObtainCRLEvent OnObtainCRL;

 protected:
  TVxSSLEndpoint(TVxSSLConnectionEnd end, int timeout);

  // The destructor of the most derived class calls it first.
  void Release() noexcept;

  // Null before the first connect, and after one that failed.
  [[nodiscard]] std::shared_ptr<TCustomSecureConnection> Connection() const;

  // Takes `connection` in place of the old one, runs `open`, and lets go of it if that raises.
  void Open(const std::shared_ptr<TCustomSecureConnection>& connection,
            const std::function<void()>& open);
  void Notify(const TNotifyEvent& event);

  void SetReceiveHandler(TNotifyEvent handler);
  [[nodiscard]] TTLSHelloExtensions PeerExtensions() const;

  // Null without a storage, or when it has no such certificate.
  [[nodiscard]] TVxCertificatePtr FindCertificate(const std::string& name) const;

  struct TRevocationCheck {
    bool is_on;
    bool may_download;
  };

  // Options with what both ends set alike. `sender` is what the application's events are given.
  [[nodiscard]] TVxSecurityOptions CommonOptions(
      void* sender, const TVxRemoteCertificateValidationEvent& on_validation,
      TRevocationCheck revocation) const;

  void CheckClosed() const;
  void CheckPlain() const;

  template <class Value>
  void ChangeWhileClosed(Value& setting, const Value& value) {
    if (setting == value) return;
    CheckClosed();
    setting = value;
  }
  template <class Value>
  void ChangeWhilePlain(Value& setting, const Value& value) {
    if (setting == value) return;
    CheckPlain();
    setting = value;
  }

  [[nodiscard]] virtual TVxSecurityOptions CreateSecurityOptions() = 0;
  virtual void HandshakeFailed() {}

 private:
  [[nodiscard]] std::shared_ptr<TCustomSecureConnection> Readable() const;
  [[nodiscard]] TNotifyEvent ReceiveHandler() const;
  void WatchReceiving(TCustomSecureConnection& connection);
  void CallReceiveHandler();
  void Replace(std::shared_ptr<TCustomSecureConnection> connection);

  const TVxSSLConnectionEnd end_;
  int timeout_;
  TVxEventCallMode events_call_mode_ = TVxEventCallMode::ecAsynchronous;
  std::shared_ptr<TVxStorage> storage_;
  std::string ca_cert_name_;
  TProxyOptions proxy_options_;

  mutable std::mutex mutex_;  // For the next two.
  std::shared_ptr<TCustomSecureConnection> connection_;
  TNotifyEvent on_receive_;
};

}  // namespace tazmir
