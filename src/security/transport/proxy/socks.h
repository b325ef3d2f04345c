// The CONNECT command of SOCKS 4 and SOCKS 5 (RFC 1928, RFC 1929), for both sides. A refusal or a
// malformed message raises SocketException.
#pragma once

#include "security/transport/options.h"
#include "security/transport/proxy/channel.h"

namespace tazmir {

// The target's name is always resolved on this side, since the protocol carries only IPv4.
void Socks4Connect(TProxyChannel& channel, const TEndpoint& target, const TProxyOptions& proxy);

// `ip_version` is for resolving the target's name on this side, when the options ask for that.
// A reply that has arrived with bytes after its end is refused.
void Socks5Connect(TProxyChannel& channel, const TEndpoint& target, const TProxyOptions& proxy,
                   TIPVersion ip_version);

struct TSocksRequest {
  TCRSocksVersion Version;
  TEndpoint Target;
};

// Reads a request of either version. It asks for no credentials and checks none.
[[nodiscard]] TSocksRequest AcceptSocksRequest(TProxyChannel& channel);

// Grants the request. SOCKS 5 tells the client `bound`, written as Socks5Connect writes a target.
void SendSocksReply(TProxyChannel& channel, TCRSocksVersion version, const TEndpoint& bound,
                    const TProxyOptions& proxy, TIPVersion ip_version);

}  // namespace tazmir
