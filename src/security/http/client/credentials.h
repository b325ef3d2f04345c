#pragma once

#include <string>

#include "security/transport/options.h"

namespace tazmir {

enum class TVxWebAuthenticationType { watBasic, watDigest, watBearerToken, watOther };

// Basic and Bearer credentials are sent unasked; Basic needs both a user name and a password.
// Whatever the type, a Digest challenge is answered with those two.
struct TVxNetworkCredential {
  TVxWebAuthenticationType AuthenticationType = TVxWebAuthenticationType::watBasic;
  std::string Domain;
  std::string UserName;
  std::string Password;
  std::string Token;

  bool operator==(const TVxNetworkCredential&) const = default;
};

struct TVxWebProxy {
  std::string Address;  // A host; empty for no explicit proxy.
  int Port = 8080;
  TCRSocksVersion SocksVersion = TCRSocksVersion::svNoSocks;
  TVxNetworkCredential Credentials;
  bool UseSystemSettings = false;

  // Set by a request: whether its last connect went through a proxy from the environment.
  bool UsesSystemProxy = false;

  // Whether a request has to open its way with a CONNECT of its own.
  [[nodiscard]] bool IsHttpProxy() const {
    return !Address.empty() && SocksVersion == TCRSocksVersion::svNoSocks;
  }

  bool operator==(const TVxWebProxy&) const = default;
};

}  // namespace tazmir
