#pragma once

#include <string_view>

#include "security/transport/options.h"
#include "security/transport/proxy/channel.h"

namespace tazmir {

// Has an HTTP proxy open a tunnel to `target`, with Basic credentials when there is a user name.
// Any answer but 200 raises SocketException with the proxy's header.
void HttpConnect(TProxyChannel& channel, const TEndpoint& target, const TProxyOptions& proxy,
                 std::string_view user_agent);

}  // namespace tazmir
