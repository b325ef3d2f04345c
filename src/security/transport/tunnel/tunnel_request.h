// All that the tunnel needs of HTTP. That layer stands on this one, so it installs the function.
#pragma once

#include <functional>
#include <string>

#include "runtime/bytes.h"
#include "security/transport/ip_version.h"
#include "security/transport/options.h"

namespace tazmir {

class TVxCancellationToken;

struct TTunnelRequest {
  std::string Url;
  ByteView Body;    // With one it is a POST, and without a GET.
  int Timeout = 0;  // In seconds.
  THttpOptions HttpOptions;
  TProxyOptions ProxyOptions;
  TIPVersion IPVersion = TIPVersion::ivIPv4;
  std::function<void()> OnSent;  // May be called more than once.
};

// Makes the request and returns the whole body of its answer, or raises. Cancelling the token ends
// it at once. Several threads may call it together.
using TTunnelHttpClient = TBytes (*)(const TTunnelRequest& request, TVxCancellationToken& token);

// For the whole process. Thread-safe. Getting it raises NotSupportedException while there is none.
void SetTunnelHttpClient(TTunnelHttpClient client);
[[nodiscard]] TTunnelHttpClient GetTunnelHttpClient();

}  // namespace tazmir
