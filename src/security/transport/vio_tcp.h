#pragma once

#include <memory>
#include <string>

#include "security/transport/options.h"
#include "security/transport/proxy/channel.h"
#include "security/transport/socket.h"
#include "security/transport/vio_socket.h"

namespace tazmir {

// The TCP transport: a client, directly or through a proxy; a listener; or an accepted connection.
//
//   TCRVioTcp listener;
//   listener.SetBindAddress("127.0.0.1");
//   listener.Bind();
//   listener.Listen(1);
//   std::unique_ptr<TCRVioTcp> peer = listener.CreateAcceptedVio(listener.Accept());
//
// Close from another thread fails a connect or an accept at once with "Socket was aborted". A
// failed connect, bind or listen leaves the transport without a socket.
class TCRVioTcp final : public TCRVioSocket {
 public:
  // An empty host name means "localhost". It plays no part in binding.
  explicit TCRVioTcp(std::string hostname = {}, int port = 0,
                     TIPVersion ip_version = TIPVersion::ivIPv4);

  // `user_agent` is shown to an HTTP proxy.
  TCRVioTcp(TProxyOptions proxy_options, std::string user_agent, std::string hostname, int port,
            TIPVersion ip_version = TIPVersion::ivIPv4);
  ~TCRVioTcp() override;

  // The transport's own copy, which tells in SystemProxyFound how the last connect went.
  [[nodiscard]] const TProxyOptions& ProxyOptions() const { return proxy_options_; }

  // TryConnect, and then the handshake that has a proxy open the way to the target.
  void Connect() override;

  // Connects to the proxy, or without one to the target; from the bound address after a Bind. The
  // connection time-out covers the name look-up too. The last error says why it failed.
  [[nodiscard]] bool TryConnect();

  // An empty bind address means every interface, and port 0 any free port. Until one of them
  // listens, two sockets can be bound to one port. Both raise when there is a socket already.
  void Bind();
  [[nodiscard]] bool TryBind();

  void Listen(int backlog);

  // Waits for the next client.
  [[nodiscard]] TAcceptedSocket Accept();
  [[nodiscard]] std::unique_ptr<TCRVioTcp> CreateAcceptedVio(TAcceptedSocket accepted) const;

  // The proxy's side of SOCKS 4 and 5, on an accepted connection: learn where the client wants to
  // go, and then tell it that the way is open.
  [[nodiscard]] TEndpoint AcceptSocksRequest();
  void SendSocksReply(const TEndpoint& bound);
  [[nodiscard]] TCRSocksVersion ServerSocksVersion() const { return server_socks_version_; }

 private:
  enum class TCRConnectMode { cmBind, cmConnect };
  class TChannel;

  bool TryOpen(TCRConnectMode mode);
  TEndpoint ChooseNextHop();
  void ConnectSocket(const TEndpoint& endpoint, TCRConnectMode mode);

  TProxyOptions proxy_options_;
  std::string user_agent_;
  TCRSocksVersion server_socks_version_ = TCRSocksVersion::svNoSocks;
};

}  // namespace tazmir
