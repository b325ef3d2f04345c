#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "runtime/clock.h"
#include "security/http/connection/connection_parameters.h"
#include "security/tls/wire/session_info.h"
#include "security/transport/close_notifier.h"
#include "security/transport/web_handler.h"

namespace tazmir {

class TCRVioTcp;
class TVxSSLClient;

// One byte stream to a server, plain or with TLS. It is connected once and closed once.
//
// One thread may read while another writes, and any thread may close it, which ends what the others
// are waiting for. A read gives 0 only when the server has ended the stream; a failure, a time-out
// and a local close raise. A handler may close its connection, but not destroy it.
class TVxSecureConnection final : public TCRWebHandler {
 public:
  explicit TVxSecureConnection(const TVxSecureConnectionParameters& parameters);

  // Over a given transport, which may be connected already. Raises for null.
  TVxSecureConnection(const TVxSecureConnectionParameters& parameters,
                      std::unique_ptr<TCRVioTcp> transport);
  ~TVxSecureConnection() override;

  // Opens the TCP path, which the token can break off. TLS starts with SetIsSecure.
  void Connect(TVxCancellationToken* token = nullptr);

  // Close ends TLS in good order first. ForceClose only shuts the socket down.
  void Close();
  void ForceClose();

  // Until it is closed on this side.
  [[nodiscard]] bool GetConnected() const override { return !closed_; }

  // From Connect until it is closed, or until CheckIsValid finds the transport gone.
  [[nodiscard]] bool Connected() const { return connected_ && !closed_; }
  bool CheckIsValid();
  [[nodiscard]] TInstant ConnectTime() const { return connect_time_; }

  // Raises the error that ended the stream, or else that the server closed it.
  [[noreturn]] void Disconnect() override;

  // --- TLS. On a plain connection these do nothing, unless they are said to raise.

  // Switching on runs the handshake, and drops the bytes that were buffered before it.
  [[nodiscard]] bool GetIsSecure() const;
  void SetIsSecure(bool secure);
  void Renegotiate();
  void SetDisableCloseSocketOnShutdownAlert(bool on);

  // The last two raise seConnectionNotSecure and seSourceConnectionNotSecure. A source whose
  // session cannot be resumed changes nothing.
  [[nodiscard]] std::optional<TVxSSLSessionInfo> GetSessionInfo() const;
  void SetSessionInfo(const TVxSSLSessionInfo& session);
  void CopySessionInfoFrom(const TVxSecureConnection& source);

  // --- Events

  // Fires on a receive thread when data has arrived, but not for bytes that are buffered already.
  // Without TLS it fires until they are read, and at the end of the stream until Close.
  void SetOnAsyncReceive(TVioEvent handler);

  // Fires once, on the thread that closes the transport. Setting it waits for a running call.
  [[nodiscard]] TVioEvent GetAfterDisconnect() const { return after_disconnect_.Handler(); }
  void SetAfterDisconnect(TVioEvent handler) { after_disconnect_.SetHandler(std::move(handler)); }

  // --- The socket

  void SetTimeout(int seconds);
  void SetSocketOption(int level, int option, int value);

  // Whether it goes through a proxy that the environment named.
  [[nodiscard]] bool GetUsesProxy() const;

  // Empty or 0 while there is no socket.
  [[nodiscard]] std::string GetLocalIP() const;
  [[nodiscard]] int GetLocalPort() const;
  [[nodiscard]] std::string GetRemoteIP() const;
  [[nodiscard]] int GetRemotePort() const;

 private:
  void CreateSSLClient(const TVxSecureConnectionParameters& parameters);
  void NotifyDisconnect();
  [[nodiscard]] TVxSSLClient& RequireTls() const;

  size_t Write(ByteView data) override;
  size_t Read(ByteSpan buffer) override;
  bool WaitForChannel(std::chrono::milliseconds timeout) override;

  TCloseNotifier after_disconnect_;
  std::unique_ptr<TCRVioTcp> vio_;
  std::unique_ptr<TVxSSLClient> tls_;  // Over `vio_`; null for a plain connection.
  std::atomic<bool> connected_ = false;
  std::atomic<bool> closed_ = false;
  TInstant connect_time_;
};

}  // namespace tazmir
