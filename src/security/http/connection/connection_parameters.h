#pragma once

#include <chrono>
#include <string>

#include "security/tls/component/client_options.h"
#include "security/transport/ip_version.h"
#include "security/transport/options.h"

namespace tazmir {

// Describes a connection, and is the key of its pool.
struct TVxSecureConnectionParameters {
  // Where the socket goes. That is the proxy when the user of the connection sends CONNECT itself.
  std::string Hostname;
  int Port = 0;

  // Where such a CONNECT leads.
  std::string TargetHostname;
  int TargetPort = 0;

  TIPVersion IPVersion = TIPVersion::ivIPv4;
  std::string BindAddress;
  TProxyOptions ProxyOptions;
  std::string UserAgent;  // Shown to an HTTP proxy.
  int Timeout = 0;        // In seconds.

  bool IsSecure = false;
  TVxSSLClientOptions SSLOptions;
  bool UseAsyncReceive = true;

  std::string ConnectionGroupName;
  int MinPoolSize = 0;                              // Idle connections that are not surplus.
  int MaxPoolSize = 100;                            // Connections in use at one time.
  std::chrono::milliseconds ConnectionLifeTime{0};  // From the connect; 0 is no limit.

  // Whether a connection made for one may serve the other. The time-out plays no part.
  [[nodiscard]] bool Equals(const TVxSecureConnectionParameters& other) const;
};

}  // namespace tazmir
