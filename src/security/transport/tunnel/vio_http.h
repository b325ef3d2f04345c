#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/async/cancellation_token.h"
#include "runtime/clock.h"
#include "runtime/thread.h"
#include "security/transport/tunnel/tunnel_request.h"
#include "security/transport/tunnel/tunnel_script.h"
#include "security/transport/vio.h"

namespace tazmir {

// A TCP stream carried by a script on a web server, for networks that let only HTTP out. Each
// operation is a request to the script, which holds the real connection. While the tunnel is open,
// a thread keeps it alive.
//
// An answer in which the script reports a failure closes the transport, so OnClose may fire within
// a read or a write and must not destroy the transport then. A keep-alive request that fails in
// another way fails the next read or write.
class TCRVioHttp final : public TCRVio {
 public:
  // The proxy is that for the web server.
  TCRVioHttp(const THttpOptions& http_options, TProxyOptions proxy_options,
             const std::string& hostname, int port, TIPVersion ip_version = TIPVersion::ivIPv4);
  ~TCRVioHttp() override;

  // Makes up to three attempts, each as long as the connection time-out. Raises HttpException.
  void Connect() override;
  [[nodiscard]] bool GetConnected() const override { return connected_; }

  // A failed write is not repeated.
  [[nodiscard]] TVioResult WriteAll(ByteView data) override;

  // Raises SocketException while connected.
  [[nodiscard]] TIPVersion GetIPVersion() const { return ip_version_; }
  void SetIPVersion(TIPVersion ip_version);

  // 0 is no limit. The send time-out has no effect.
  [[nodiscard]] int GetConnectionTimeout() const override { return connection_timeout_; }
  void SetConnectionTimeout(int seconds) override { connection_timeout_ = seconds; }
  [[nodiscard]] int GetSendTimeout() const override { return send_timeout_; }
  void SetSendTimeout(int seconds) override { send_timeout_ = seconds; }
  [[nodiscard]] int GetReceiveTimeout() const override { return receive_timeout_; }
  void SetReceiveTimeout(int seconds) override { receive_timeout_ = seconds; }

 private:
  // Cancelled by Close, which so ends every request of one connection.
  using TStop = std::shared_ptr<TVxCancellationToken>;

  TVioResult Receive(ByteSpan buffer) override;
  TVioResult Send(ByteView data) override;
  bool WaitReadable(std::chrono::milliseconds timeout) override;
  void CloseConnection() override;

  [[nodiscard]] TStop Stop() const;
  [[nodiscard]] TTunnelRequest CreateRequest(TTunnelAction action, int timeout) const;
  std::optional<TConnectAnswer> AttemptConnect(TVxCancellationToken& stop, std::string& reason);
  std::optional<TConnectAnswer> Check(TVxCancellationToken& stop);
  void KeepAlive(const TStop& stop, std::chrono::milliseconds interval);

  // A read or a write: returns the payload of the answer, or raises SocketException.
  TBytes Transfer(TTunnelAction action, ByteView body = {});
  size_t TakeUnread(ByteSpan buffer);
  [[nodiscard]] bool HasUnread() const;

  const THttpOptions http_options_;
  const TProxyOptions proxy_options_;
  const TTunnelAddresses addresses_;
  TIPVersion ip_version_;
  std::atomic<int> connection_timeout_ = 30;
  std::atomic<int> send_timeout_ = 0;
  std::atomic<int> receive_timeout_ = 30;

  std::atomic<int> tunnel_port_ = 0;
  std::atomic<TInstant> last_activity_;
  std::atomic<bool> connected_ = false;

  mutable std::mutex mutex_;  // For the next four, and for changing `connected_`.
  TStop stop_ = std::make_shared<TVxCancellationToken>();
  TBytes received_;
  size_t received_position_ = 0;
  std::optional<SocketException> pending_error_;

  TThread keep_alive_;
};

}  // namespace tazmir
