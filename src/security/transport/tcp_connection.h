#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "security/transport/vio_tcp.h"

namespace tazmir {

// A transport as the TCP server hands it to its handlers, with an event for its end.
//
// It is as thread-safe as the transport. When it is held by shared_ptr, a handler of that event may
// drop the last reference.
class TVxTCPConnection : public std::enable_shared_from_this<TVxTCPConnection> {
 public:
  using TDisconnectedEvent = TCallback<void(TVxTCPConnection&)>;

  // Over a new TCP transport.
  TVxTCPConnection();

  // Owns the transport. Raises EVxError seInvalidInputArgs for null.
  explicit TVxTCPConnection(std::unique_ptr<TCRVio> vio);

  // Borrows the transport, which must outlive this object and is left as it was found.
  explicit TVxTCPConnection(TCRVio& vio);

  TVxTCPConnection(const TVxTCPConnection&) = delete;
  TVxTCPConnection& operator=(const TVxTCPConnection&) = delete;
  ~TVxTCPConnection();

  [[nodiscard]] TCRVio& GetVio() const { return vio_; }

  // Fires at most once, on the closing thread, ahead of the OnClose that the transport had before.
  [[nodiscard]] TDisconnectedEvent GetOnDisconnected() const;
  void SetOnDisconnected(TDisconnectedEvent handler);

  void Connect() { vio_.Connect(); }
  void Close();
  [[nodiscard]] bool GetConnected() const { return vio_.GetConnected(); }
  [[nodiscard]] bool GetIsClosed() const { return !GetConnected(); }

  size_t ReadNoWait(ByteSpan buffer) { return vio_.ReadNoWait(buffer); }
  size_t Write(ByteView data) { return vio_.Write(data); }
  bool WaitForData(std::chrono::milliseconds timeout) { return vio_.WaitForData(timeout); }
  [[nodiscard]] std::string GetLastErrorText() const { return vio_.LastError(); }
  [[nodiscard]] int GetLastError() const { return vio_.LastErrorCode(); }

  [[nodiscard]] int GetConnectionTimeout() const { return vio_.GetConnectionTimeout(); }
  void SetConnectionTimeout(int seconds) { vio_.SetConnectionTimeout(seconds); }
  [[nodiscard]] int GetSendTimeout() const { return vio_.GetSendTimeout(); }
  void SetSendTimeout(int seconds) { vio_.SetSendTimeout(seconds); }
  [[nodiscard]] int GetReceiveTimeout() const { return vio_.GetReceiveTimeout(); }
  void SetReceiveTimeout(int seconds) { vio_.SetReceiveTimeout(seconds); }

  // The rest raise EVxError seInvalidOperation unless the transport is TCP.
  void Bind() { Tcp().Bind(); }
  [[nodiscard]] std::string GetLocalIP() const { return Tcp().GetLocalIP(); }
  [[nodiscard]] int GetLocalPort() const { return Tcp().GetLocalPort(); }
  [[nodiscard]] std::string GetRemoteIP() const { return Tcp().GetRemoteIP(); }
  [[nodiscard]] int GetRemotePort() const { return Tcp().GetRemotePort(); }
  [[nodiscard]] TSocketAddress GetLocalSockAddr() const { return Tcp().GetLocalSockAddr(); }
  [[nodiscard]] TSocketAddress GetRemoteSockAddr() const { return Tcp().GetRemoteSockAddr(); }
  [[nodiscard]] const std::string& GetBindAddress() const { return Tcp().GetBindAddress(); }
  void SetBindAddress(std::string address) { Tcp().SetBindAddress(std::move(address)); }
  [[nodiscard]] const std::string& GetHostname() const { return Tcp().GetHostname(); }
  void SetHostname(std::string hostname) { Tcp().SetHostname(std::move(hostname)); }
  [[nodiscard]] int GetPort() const { return Tcp().GetPort(); }
  void SetPort(int port) { Tcp().SetPort(port); }
  [[nodiscard]] TIPVersion GetIPVersion() const { return Tcp().GetIPVersion(); }
  void SetIPVersion(TIPVersion ip_version) { Tcp().SetIPVersion(ip_version); }

 private:
  struct TLink;

  TCRVioTcp& Tcp() const;

  TCRVio& vio_;
  std::unique_ptr<TCRVio> owned_vio_;
  std::shared_ptr<TLink> link_;
  TVioEvent on_close_;  // What the transport was given; it calls the link.

  mutable std::mutex mutex_;
  TDisconnectedEvent on_disconnected_;
};

// The counted reference by which a server and its handlers share a connection.
using IVxTCPConnection = std::shared_ptr<TVxTCPConnection>;

}  // namespace tazmir
