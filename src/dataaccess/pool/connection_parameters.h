#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/variant.h"
#include "security/transport/options.h"

namespace tazmir {

class TCRIOHandler;

// The key of a pool: requests with equal parameters share one. Copied by assignment.
struct TCRConnectionParameters {
  int PoolId = 0;
  std::string ConnectionString;
  int MinPoolSize = 0;         // Idle connections that a sweep leaves.
  int MaxPoolSize = 100;       // Of the connections in use, and of the idle ones.
  int ConnectionLifeTime = 0;  // Milliseconds from the connect; 0 is unlimited.
  bool Validate = false;       // Test every idle connection before handing it out.

  // For the connections that the pool makes itself.
  std::string Server;
  std::string Username;
  std::string Password;
  TCRIOHandler* IOHandler = nullptr;  // Not owned.
  std::optional<TSSLOptions> SslOptions;
  std::optional<THttpOptions> HttpOptions;
  std::optional<TProxyOptions> ProxyOptions;

  // No part of the key: a pool carries that of the latest request.
  std::function<void()> ConnectionEvent;

  // Makes the option sets that are missing.
  void CreateOptions();

  // Server and Username count without regard to ASCII letter case.
  [[nodiscard]] bool Equals(const TCRConnectionParameters& other) const;

  // Takes the ids of the HTTP and proxy options, and those of the TLS texts.
  void SetProp(int id, const Variant& value);

  // Descriptions without secrets. Each line ends with CR.
  [[nodiscard]] std::string ConnectionInfoText() const;
  [[nodiscard]] std::string PoolInfoText() const;
  [[nodiscard]] std::string AsString() const { return ConnectionInfoText() + PoolInfoText(); }
};

}  // namespace tazmir
