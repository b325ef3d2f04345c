#pragma once

#include <memory>
#include <string>

#include "security/transport/ip_version.h"
#include "security/transport/options.h"
#include "security/transport/vio.h"

namespace tazmir {

// The transport, not yet connected, by which a client with these options reaches a host: the HTTP
// tunnel when that is enabled, and otherwise TCP.
[[nodiscard]] std::unique_ptr<TCRVio> CreateClientVio(const THttpOptions& http_options,
                                                      const TProxyOptions& proxy_options,
                                                      const std::string& user_agent,
                                                      const std::string& hostname, int port,
                                                      TIPVersion ip_version);

}  // namespace tazmir
