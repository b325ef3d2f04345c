#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "security/transport/ip_version.h"
#include "security/transport/socket_address.h"
#include "security/transport/vio.h"

namespace tazmir {

class TSocket;

// A transport over one stream socket: its settings, its transfers and its end. TCRVioTcp opens it.
//
// Reads, waits and questions about the socket raise SocketException "Socket not connected" when
// there is none. A read or write that Close interrupts fails with "Socket was aborted".
class TCRVioSocket : public TCRVio {
 public:
  ~TCRVioSocket() override;

  // True while there is a connected, bound or accepted socket, whatever the peer has done.
  [[nodiscard]] bool GetConnected() const override { return Socket() != nullptr; }

  // Close without its notification: the receive thread is not waited for, and OnClose stays.
  void CloseSocket();

  // The setters of these five raise SocketException while connected.
  [[nodiscard]] const std::string& GetHostname() const { return hostname_; }
  void SetHostname(std::string hostname);
  [[nodiscard]] int GetPort() const { return port_; }
  void SetPort(int port);
  [[nodiscard]] const std::string& GetBindAddress() const { return bind_address_; }
  void SetBindAddress(std::string address);
  [[nodiscard]] int GetBindPort() const { return bind_port_; }
  void SetBindPort(int port);
  [[nodiscard]] TIPVersion GetIPVersion() const { return ip_version_; }
  void SetIPVersion(TIPVersion ip_version);

  // 0 is no limit, but does not lift a send time-out that the socket already has. A read fails only
  // after six times the receive time-out. An accepted socket has its listener's until they are set.
  [[nodiscard]] int GetConnectionTimeout() const override { return connection_timeout_; }
  void SetConnectionTimeout(int seconds) override { connection_timeout_ = seconds; }
  [[nodiscard]] int GetSendTimeout() const override { return send_timeout_; }
  void SetSendTimeout(int seconds) override;
  [[nodiscard]] int GetReceiveTimeout() const override { return receive_timeout_; }
  void SetReceiveTimeout(int seconds) override;

  // In bytes. The initial value is never applied, which leaves the sizes to the system.
  [[nodiscard]] int GetSendBufferSize() const { return send_buffer_size_; }
  void SetSendBufferSize(int size);
  [[nodiscard]] int GetReceiveBufferSize() const { return receive_buffer_size_; }
  void SetReceiveBufferSize(int size);

  // Still the transport's own, and non-blocking; -1 when there is none.
  [[nodiscard]] int GetSocketHandle() const;

  // SHUT_RD, SHUT_WR or SHUT_RDWR. Does nothing without a socket.
  void ShutdownSocket(int how);

  // An option that the system refuses to set is left as it was.
  [[nodiscard]] int GetSocketOption(int level, int option) const;
  void SetSocketOption(int level, int option, int value);

  // The remote address of a socket that is only bound is the one it was bound to.
  [[nodiscard]] TSocketAddress GetLocalSockAddr() const;
  [[nodiscard]] TSocketAddress GetRemoteSockAddr() const;
  [[nodiscard]] std::string GetLocalIP() const { return GetLocalSockAddr().IP(); }
  [[nodiscard]] int GetLocalPort() const { return GetLocalSockAddr().Port(); }
  [[nodiscard]] std::string GetRemoteIP() const { return GetRemoteSockAddr().IP(); }
  [[nodiscard]] int GetRemotePort() const { return GetRemoteSockAddr().Port(); }

 protected:
  TCRVioSocket(std::string hostname, int port, TIPVersion ip_version);

  // The socket for a connect or a bind: the bound one, or a new one. From here on Close reaches it,
  // but the transport counts as connected only after Establish. Both raise when Close came first.
  [[nodiscard]] std::shared_ptr<TSocket> BeginAttempt();
  void Establish(const std::shared_ptr<TSocket>& socket, const TSocketAddress& remote);

  void Adopt(std::shared_ptr<TSocket> socket, const TSocketAddress& remote);
  void ApplySettings();

  // Null, or an error, while not connected.
  [[nodiscard]] std::shared_ptr<TSocket> Socket() const;
  [[nodiscard]] std::shared_ptr<TSocket> RequireSocket() const;

  TVioResult Receive(ByteSpan buffer) override;
  TVioResult Send(ByteView data) override;
  bool WaitReadable(std::chrono::milliseconds timeout) override;
  void CheckConnected() const override;
  void CloseConnection() override { CloseSocket(); }

  std::string hostname_;

 private:
  static constexpr int kInitialBufferSize = 8192;

  void RefuseWhileConnected(const char* setting);
  template <class Value>
  void ApplyOption(int option, const Value& value);

  int port_;
  std::string bind_address_;
  int bind_port_ = 0;
  TIPVersion ip_version_;
  std::atomic<int> connection_timeout_ = 0;
  std::atomic<int> send_timeout_ = 0;
  std::atomic<int> receive_timeout_ = 30;
  int send_buffer_size_ = kInitialBufferSize;
  int receive_buffer_size_ = kInitialBufferSize;

  mutable std::mutex socket_mutex_;
  std::shared_ptr<TSocket> socket_;       // Shared with the calls that are using it.
  std::optional<TSocketAddress> remote_;  // Set exactly while connected.
};

}  // namespace tazmir
