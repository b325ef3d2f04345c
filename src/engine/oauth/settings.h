// Where a sign-in goes, and who it says it is.
#pragma once

#include <string>

namespace tazmir {

// Each setting can be replaced by an environment variable, named beside it.
struct TOAuthSettings {
  std::string ClientId;      // DYNAMICS365_CLIENT_ID
  std::string ClientSecret;  // DYNAMICS365_CLIENT_SECRET

  // The identity provider's host, perhaps with ":port".
  std::string IdentityHost;  // DYNAMICS365_IDENTITY_HOST

  // The page that the browser is sent on to once it has come back.
  std::string LandingUrl;  // DYNAMICS365_LANDING_URL

  // PEM files of the key and certificate with which the redirect listener answers a browser that
  // comes over TLS. Without both, a key and a self-signed certificate for localhost are made.
  std::string ListenerKeyFile;          // DYNAMICS365_LISTENER_KEY
  std::string ListenerCertificateFile;  // DYNAMICS365_LISTENER_CERTIFICATE

  // The built-in values, with what the environment holds now in their place.
  [[nodiscard]] static TOAuthSettings FromEnvironment();

  [[nodiscard]] std::string AuthorizeEndpoint() const;
  [[nodiscard]] std::string TokenEndpoint() const;
};

}  // namespace tazmir
