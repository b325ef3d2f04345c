#include "security/transport/vio_tcp.h"

#include <netinet/tcp.h>

#include <utility>

#include "runtime/format.h"
#include "runtime/utility.h"
#include "security/transport/proxy/http_connect.h"
#include "security/transport/proxy/socks.h"
#include "security/transport/proxy/system_proxy.h"

namespace tazmir {
namespace {

constexpr int kOn = 1;
constexpr linger kListenerLinger{.l_onoff = kOn, .l_linger = 5};

std::string CannotConnect(const std::string& host) {
  return Format("Cannot connect to server on host '%s'", host);
}

void CheckPort(int port, std::string_view step) {
  if (!std::in_range<uint16_t>(port)) throw SocketException::FromSystem(step, EINVAL);
}

}  // namespace

// The transport as a proxy handshake sees it.
class TCRVioTcp::TChannel final : public TProxyChannel {
 public:
  explicit TChannel(TCRVioTcp& vio) : vio_(vio) {}

  void ReadExact(ByteSpan buffer) override {
    while (!buffer.empty()) {
      const TVioResult result = vio_.ReadOnce(buffer);
      if (result.Count == 0) throw result.Error.value_or(SocketException::Unknown());
      buffer = buffer.subspan(result.Count);
    }
  }

  size_t ReadArrived(ByteSpan buffer) override {
    return vio_.WaitForData(std::chrono::milliseconds(0)) ? vio_.ReadNoWait(buffer) : 0;
  }

  void WriteAll(ByteView message) override {
    const TVioResult result = vio_.WriteAll(message);
    if (result.Count < message.size()) throw result.Error.value_or(SocketException::Unknown());
  }

  TSocketAddress Resolve(const std::string& host, TIPVersion ip_version) override {
    try {
      if (const auto address = vio_.RequireSocket()->Resolve(host, ip_version, {})) return *address;
    } catch (const SocketException& error) {
      vio_.Fail(error);
    }
    vio_.Fail(SocketException::Aborted());
  }

 private:
  TCRVioTcp& vio_;
};

TCRVioTcp::TCRVioTcp(std::string hostname, int port, TIPVersion ip_version)
    : TCRVioSocket(std::move(hostname), port, ip_version) {}

TCRVioTcp::TCRVioTcp(TProxyOptions proxy_options, std::string user_agent, std::string hostname,
                     int port, TIPVersion ip_version)
    : TCRVioSocket(std::move(hostname), port, ip_version),
      proxy_options_(std::move(proxy_options)),
      user_agent_(std::move(user_agent)) {}

TCRVioTcp::~TCRVioTcp() { CloseQuietly(); }

void TCRVioTcp::Connect() {
  if (!TryConnect()) RaiseLastError();
  if (proxy_options_.Hostname.empty() && !proxy_options_.SystemProxyFound) return;

  TChannel channel(*this);
  const TEndpoint target{hostname_, GetPort()};
  try {
    switch (proxy_options_.SocksVersion) {
      case TCRSocksVersion::svNoSocks:
        return HttpConnect(channel, target, proxy_options_, user_agent_);
      case TCRSocksVersion::svSocks4:
        return Socks4Connect(channel, target, proxy_options_);
      case TCRSocksVersion::svSocks5:
        return Socks5Connect(channel, target, proxy_options_, GetIPVersion());
    }
  } catch (...) {
    CloseSocket();
    if (IsClosed()) Fail(SocketException::Aborted());
    throw;
  }
}

bool TCRVioTcp::TryConnect() { return TryOpen(TCRConnectMode::cmConnect); }

void TCRVioTcp::Bind() {
  if (!TryBind()) RaiseLastError();
}

bool TCRVioTcp::TryBind() {
  if (GetConnected()) throw SocketException("Socket error");
  if (GetBindAddress().empty()) {
    SetBindAddress(GetIPVersion() == TIPVersion::ivIPv4 ? "0.0.0.0" : "::");
  }
  return TryOpen(TCRConnectMode::cmBind);
}

bool TCRVioTcp::TryOpen(TCRConnectMode mode) {
  Reopen();
  ScopeExit close_on_failure([this] { CloseSocket(); });
  try {
    const bool bind = mode == TCRConnectMode::cmBind;
    ConnectSocket(bind ? TEndpoint{GetBindAddress(), GetBindPort()} : ChooseNextHop(), mode);
  } catch (const SocketException& error) {
    SetLastError(error);
    return false;
  }
  ApplySettings();
  close_on_failure.Dismiss();
  return true;
}

TEndpoint TCRVioTcp::ChooseNextHop() {
  TProxyOptions& proxy = proxy_options_;
  proxy.SystemProxyFound = false;
  if (proxy.IgnoreHttpProxy && proxy.SocksVersion == TCRSocksVersion::svNoSocks) {
    proxy.Hostname.clear();
  }
  if (hostname_.empty()) hostname_ = "localhost";
  CheckPort(GetPort(), CannotConnect(hostname_));

  if (proxy.UseSystemSettings) {
    if (auto system_proxy = GetSystemProxy(proxy)) return *std::move(system_proxy);
  }
  if (!proxy.Hostname.empty()) return {proxy.Hostname, proxy.Port};
  return {hostname_, GetPort()};
}

void TCRVioTcp::ConnectSocket(const TEndpoint& endpoint, TCRConnectMode mode) {
  const bool bind = mode == TCRConnectMode::cmBind;
  const std::string step =
      bind ? Format("Cannot bind to address '%s'", endpoint.Host) : CannotConnect(endpoint.Host);
  CheckPort(endpoint.Port, step);

  const std::chrono::seconds timeout(GetConnectionTimeout());
  const TDeadline deadline = timeout.count() > 0 ? DeadlineAfter(timeout) : std::nullopt;
  const std::shared_ptr<TSocket> socket = BeginAttempt();

  const auto check = [&](int error, std::string_view failed_step) {
    if (socket->IsAborted()) throw SocketException::Aborted();
    if (error == TSocket::kExpired) {
      throw SocketException(CannotConnect(endpoint.Host) + ": Connection timed out");
    }
    if (error != 0) throw SocketException::FromSystem(failed_step, error);
  };

  auto address = socket->Resolve(endpoint.Host, GetIPVersion(), deadline);
  check(address ? 0 : TSocket::kExpired, step);
  address->SetPort(static_cast<uint16_t>(endpoint.Port));

  if (socket->Handle() < 0) {
    check(socket->Open(address->Family()), "Cannot create TCP/IP socket");
    socket->SetOption(SOL_SOCKET, SO_KEEPALIVE, kOn);
  }
  if (bind) {
    socket->SetOption(SOL_SOCKET, SO_REUSEADDR, kOn);
    check(socket->Bind(*address), step);
  } else {
    check(socket->Connect(*address, deadline), step);
    socket->SetOption(IPPROTO_TCP, TCP_NODELAY, kOn);
  }
  Establish(socket, *address);
}

void TCRVioTcp::Listen(int backlog) {
  const auto socket = RequireSocket();
  socket->SetOption(SOL_SOCKET, SO_LINGER, kListenerLinger);
  if (const int error = socket->Listen(backlog)) {
    CloseSocket();
    Fail(SocketException::FromSystem("Error on listening for incoming connection", error));
  }
}

TAcceptedSocket TCRVioTcp::Accept() {
  std::optional<TAcceptedSocket> accepted;
  const int error = RequireSocket()->Accept(accepted);
  if (accepted) return *std::move(accepted);
  if (error == TSocket::kAborted) Fail(SocketException::Aborted());
  Fail(SocketException::FromSystem("Error on accepting of incoming connection attempt", error));
}

std::unique_ptr<TCRVioTcp> TCRVioTcp::CreateAcceptedVio(TAcceptedSocket accepted) const {
  auto vio = std::make_unique<TCRVioTcp>("", 0, GetIPVersion());
  vio->Adopt(std::make_shared<TSocket>(std::move(accepted.Handle)), accepted.Address);
  vio->SetSocketOption(IPPROTO_TCP, TCP_NODELAY, kOn);
  vio->SetSocketOption(SOL_SOCKET, SO_KEEPALIVE, GetSocketOption(SOL_SOCKET, SO_KEEPALIVE));
  return vio;
}

TEndpoint TCRVioTcp::AcceptSocksRequest() {
  TChannel channel(*this);
  TSocksRequest request = tazmir::AcceptSocksRequest(channel);
  server_socks_version_ = request.Version;
  return std::move(request.Target);
}

void TCRVioTcp::SendSocksReply(const TEndpoint& bound) {
  TChannel channel(*this);
  tazmir::SendSocksReply(channel, server_socks_version_, bound, proxy_options_, GetIPVersion());
}

}  // namespace tazmir
