// The proxies that the environment names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "security/transport/options.h"
#include "security/transport/proxy/channel.h"

namespace tazmir {

// By TCRProxyType: the value of a variable such as http_proxy, or else of HTTP_PROXY.
[[nodiscard]] std::array<std::string, ProxyTypeNames.size()> ReadEnvironmentProxies();

// Of [scheme://][user[:password]@]host[:port][/path], the host and the port; an IPv6 host stands in
// brackets. A port that is missing or no number is 0. Nothing without a host.
[[nodiscard]] std::optional<TEndpoint> ParseProxyAddress(std::string_view text);

// The proxy of the kind that the options ask for, or else the one for all kinds. Notes in
// SystemProxyFound whether there is one.
[[nodiscard]] std::optional<TEndpoint> GetSystemProxy(TProxyOptions& options);

}  // namespace tazmir
