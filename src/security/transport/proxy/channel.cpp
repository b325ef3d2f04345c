#include "security/transport/proxy/channel.h"

#include <algorithm>
#include <utility>

#include "security/transport/socket_exception.h"

namespace tazmir {

void CheckProxyArgument(bool valid) {
  if (!valid) throw SocketException("Invalid input arguments");
}

void CheckProxyEndpoint(const TEndpoint& endpoint) {
  const auto blank_or_control = [](unsigned char c) { return c <= ' ' || c == 0x7F; };
  CheckProxyArgument(std::ranges::none_of(endpoint.Host, blank_or_control));
  CheckProxyArgument(std::in_range<uint16_t>(endpoint.Port));
}

}  // namespace tazmir
