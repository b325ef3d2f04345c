/*
 * Keeps a server's ticket lifetime between 0 and kMaxTicketLifetime seconds; a refused value
 * leaves the old one.
 */
#include "security/tls/component/server_options.h"

namespace tazmir {

void TVxSSLServerOptions::SetNewSessionTicketLifetime(int seconds) {
  if (seconds < 0 || seconds > kMaxTicketLifetime) {
    throw Exception("NewSessionTicketLifetime can not be more than 604800 seconds {7 days}");
  }
  ticket_lifetime_ = seconds;
}

}  // namespace tazmir
