// A byte stream on which TLS can be switched on: over a transport, or over two events.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "runtime/callback.h"
#include "security/base/error.h"
#include "security/tls/connection/data_events.h"
#include "security/tls/security_options.h"

namespace tazmir {

class TCRVio;
class TSecureController;
class TVxCancellationToken;

// Without TLS, reads and writes go straight to the transport; with it, through a controller. One
// object serves one connection. It is as thread-safe as the controller, but for its settings.
class TCustomSecureConnection {
 public:
  TCustomSecureConnection(const TCustomSecureConnection&) = delete;
  TCustomSecureConnection& operator=(const TCustomSecureConnection&) = delete;
  virtual ~TCustomSecureConnection();

  // For the next handshake.
  void SetSecurityOptions(TVxSecurityOptions options) { options_ = std::move(options); }

  // These two also reach a live connection. The time-out is in seconds, and 0 is the longest.
  virtual void SetTimeout(int seconds);
  void SetDisableCloseSocketOnShutdownAlert(bool on);

  // Called on the thread that received the data, and once on the one that closed the transport.
  virtual void SetOnDataReceived(TCallback<void()> handler);
  void SetOnClose(std::function<void()> handler) { on_close_ = std::move(handler); }

  // Opens the transport, and starts TLS if that is switched on.
  void Connect(TVxCancellationToken* token = nullptr);
  [[nodiscard]] bool GetConnected() const;

  // Disconnect says goodbye to the peer and never raises. Close releases the transport.
  void Disconnect() noexcept;
  void Close();

  // Switching on starts a handshake if connected, and a failed one closes the connection. Switching
  // off only makes reads and writes pass the controller by.
  [[nodiscard]] bool IsSecure() const { return is_secure_; }
  void SetIsSecure(bool secure);
  void Renegotiate();

  void Write(ByteView data);
  size_t ReadNoWait(ByteSpan buffer);
  size_t ReadBuffer(ByteSpan buffer);
  bool WaitForData(std::chrono::milliseconds timeout);
  [[nodiscard]] size_t GetAvailable();

  // Whether a read has something to deliver even though the connection may have ended.
  [[nodiscard]] bool HasData() const;

  // What the last operation raised, or else what closed the controller.
  [[nodiscard]] std::shared_ptr<const Exception> GetError() const;
  [[nodiscard]] std::optional<TVxSSLSessionInfo> GetSessionInfo() const;
  [[nodiscard]] TTLSHelloExtensions GetPeerExtensions() const;

 protected:
  TCustomSecureConnection() = default;

  // For the derived class to call when its transport has closed. The listener may destroy this.
  void TransportClosed();

  virtual void OpenTransport(TVxCancellationToken* token) = 0;
  [[nodiscard]] virtual bool IsTransportOpen() const = 0;
  virtual size_t ReadFromTransport(ByteSpan buffer) = 0;
  virtual void WriteToTransport(ByteView data) = 0;
  virtual bool WaitForTransport(std::chrono::milliseconds timeout) = 0;
  virtual void ShutdownTransport() {}
  virtual void CloseTransport() = 0;
  [[nodiscard]] virtual std::shared_ptr<TSecureController> CreateController(
      TVxSecurityOptions options) = 0;

 private:
  [[nodiscard]] std::shared_ptr<TSecureController> Controller() const;
  void StartTLS();

  // Runs `operation`, and keeps what it raises for GetError.
  template <class Operation>
  auto Recording(const Operation& operation);

  TVxSecurityOptions options_;
  std::function<void()> on_close_;
  std::atomic<bool> is_secure_ = false;
  std::atomic<std::chrono::milliseconds> timeout_ = kLongestTimeout;

  mutable std::mutex mutex_;  // For the rest.
  std::shared_ptr<TSecureController> controller_;
  std::shared_ptr<const Exception> error_;
  TCallback<void()> on_data_received_;
};

// Over a transport, which may be connected already. Its own close notification is still called.
class TSecureSocket final : public TCustomSecureConnection {
 public:
  explicit TSecureSocket(std::shared_ptr<TCRVio> vio);
  ~TSecureSocket() override;

  [[nodiscard]] const std::shared_ptr<TCRVio>& Vio() const { return vio_; }

  void SetTimeout(int seconds) override;
  void SetOnDataReceived(TCallback<void()> handler) override;

  // Binds a TCP transport before it connects; any other is left alone.
  void SetBindAddress(const std::string& address);

 private:
  void OpenTransport(TVxCancellationToken* token) override;
  bool IsTransportOpen() const override;
  size_t ReadFromTransport(ByteSpan buffer) override;
  void WriteToTransport(ByteView data) override;
  bool WaitForTransport(std::chrono::milliseconds timeout) override;
  void ShutdownTransport() override;
  void CloseTransport() override;
  std::shared_ptr<TSecureController> CreateController(TVxSecurityOptions options) override;

  const std::shared_ptr<TCRVio> vio_;
};

// Over the application's events. There is no receive thread, and nothing to wait on: a wait for
// data reads, unless its time-out is zero.
class TSecureConnection final : public TCustomSecureConnection {
 public:
  TSecureConnection(TVxReceiveDataFromSourceEvent receive, TVxSendDataToTargetEvent send,
                    std::function<void()> on_connect = nullptr);
  ~TSecureConnection() override;

 private:
  void OpenTransport(TVxCancellationToken* token) override;
  bool IsTransportOpen() const override { return connected_; }
  size_t ReadFromTransport(ByteSpan buffer) override;
  void WriteToTransport(ByteView data) override;
  bool WaitForTransport(std::chrono::milliseconds) override { return false; }
  void CloseTransport() override;
  std::shared_ptr<TSecureController> CreateController(TVxSecurityOptions options) override;

  void CheckEvents() const;

  const TVxReceiveDataFromSourceEvent receive_;
  const TVxSendDataToTargetEvent send_;
  const std::function<void()> on_connect_;
  std::atomic<bool> connected_ = false;
};

}  // namespace tazmir
