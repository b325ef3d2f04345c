// The transport options as properties, for connections and for the keys of their pools.
#pragma once

#include "dataaccess/provider/properties.h"
#include "security/transport/options.h"

namespace tazmir {

[[nodiscard]] TPropertyTable<THttpOptions> HttpProperties();
[[nodiscard]] TPropertyTable<TProxyOptions> ProxyProperties();
[[nodiscard]] TPropertyTable<TSSLOptions> SSLProperties();
[[nodiscard]] TPropertyTable<TSSHOptions> SSHProperties();

}  // namespace tazmir
