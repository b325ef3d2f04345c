#include "security/transport/client_vio.h"

#include "security/transport/tunnel/vio_http.h"
#include "security/transport/vio_tcp.h"

namespace tazmir {

std::unique_ptr<TCRVio> CreateClientVio(const THttpOptions& http_options,
                                        const TProxyOptions& proxy_options,
                                        const std::string& user_agent, const std::string& hostname,
                                        int port, TIPVersion ip_version) {
  if (http_options.Enabled) {
    return std::make_unique<TCRVioHttp>(http_options, proxy_options, hostname, port, ip_version);
  }
  return std::make_unique<TCRVioTcp>(proxy_options, user_agent, hostname, port, ip_version);
}

}  // namespace tazmir
