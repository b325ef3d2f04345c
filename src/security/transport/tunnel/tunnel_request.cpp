#include "security/transport/tunnel/tunnel_request.h"

#include <atomic>

#include "foundation/errors.h"

namespace tazmir {
namespace {

constinit std::atomic<TTunnelHttpClient> installed_client = nullptr;

}  // namespace

void SetTunnelHttpClient(TTunnelHttpClient client) { installed_client = client; }

TTunnelHttpClient GetTunnelHttpClient() {
  if (const TTunnelHttpClient client = installed_client) return client;
  throw NotSupportedException("The HTTP tunnel is not available");
}

}  // namespace tazmir
