#include "security/http/connection/connection_parameters.h"

#include <tuple>

#include "runtime/text.h"

namespace tazmir {

bool TVxSecureConnectionParameters::Equals(const TVxSecureConnectionParameters& other) const {
  const auto exact = [](const TVxSecureConnectionParameters& p) {
    const TProxyOptions& proxy = p.ProxyOptions;
    return std::tie(p.Port, p.TargetPort, p.IPVersion, p.IsSecure, p.UseAsyncReceive, p.MinPoolSize,
                    p.MaxPoolSize, p.ConnectionLifeTime, proxy.Port, proxy.Username, proxy.Password,
                    proxy.SocksVersion, proxy.UseSystemSettings, p.SSLOptions);
  };
  return SameText(Hostname, other.Hostname) && SameText(TargetHostname, other.TargetHostname) &&
         SameText(ConnectionGroupName, other.ConnectionGroupName) &&
         SameText(BindAddress, other.BindAddress) && SameText(UserAgent, other.UserAgent) &&
         SameText(ProxyOptions.Hostname, other.ProxyOptions.Hostname) &&
         exact(*this) == exact(other);
}

}  // namespace tazmir
