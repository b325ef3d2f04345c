#pragma once

#include <array>
#include <string>

#include "engine/oauth/oauth.h"

namespace tazmir {

// The sign-in to a Dynamics 365 organisation, for a refresh token that its connections can use.
class TDynamicsOAuth final : public TAdoNetOAuth {
 public:
  // Tried in this order for the redirect listener.
  static constexpr std::array kRedirectPorts = {56150, 57448, 59317, 61466, 62204};

  using TAdoNetOAuth::TAdoNetOAuth;
  ~TDynamicsOAuth() override { Stop(); }

  // The organisation's address as the user gave it.
  [[nodiscard]] const std::string& Server() const { return server_; }
  void SetServer(std::string server) { server_ = std::move(server); }

  // Starts the listener and the browser for the server. Without one it reports "Please specify
  // Server before Sign in" at once.
  void BuildAuthorizeUrl(std::string server, std::string proxy_server, std::string proxy_port,
                         std::string proxy_user, std::string proxy_password);

 private:
  void ExchangeAuthorizationCode(const TQueryItems& items) override;

  std::string server_;
};

}  // namespace tazmir
