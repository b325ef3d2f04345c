#pragma once

#include "security/transport/ip_version.h"

namespace tazmir {

struct TVxTCPServerOptions {
  TIPVersion IPVersion = TIPVersion::ivIPv4;
  int ListenBacklog = 5;
  bool TCPKeepAlive = true;

  // For each of these, 0 or less is no limit.
  int MaxAcceptedConnections = 0;  // The server deactivates after so many clients.
  int MaxStartups = 0;             // It refuses clients while so many are being processed,
  int MaxOpenedConnections = 0;    // and while so many are being processed or kept.

  bool operator==(const TVxTCPServerOptions&) const = default;
};

}  // namespace tazmir
