#include "engine/oauth/settings.h"

#include "engine/dynamics/application.h"
#include "runtime/platform/system.h"

namespace tazmir {
namespace {

constexpr const char* kDefaultIdentityHost = "login.microsoftonline.com";
constexpr const char* kDefaultLandingUrl = "https://dynamics.microsoft.com/";

void Override(std::string& setting, const char* variable) {
  if (std::string value = GetEnvironmentVariable(variable); !value.empty()) {
    setting = std::move(value);
  }
}

}  // namespace

TOAuthSettings TOAuthSettings::FromEnvironment() {
  TOAuthSettings settings{.ClientId = std::string(kDefaultOAuthApplication.ClientId),
                          .ClientSecret = std::string(kDefaultOAuthApplication.ClientSecret),
                          .IdentityHost = kDefaultIdentityHost,
                          .LandingUrl = kDefaultLandingUrl};
  Override(settings.ClientId, "DYNAMICS365_CLIENT_ID");
  Override(settings.ClientSecret, "DYNAMICS365_CLIENT_SECRET");
  Override(settings.IdentityHost, "DYNAMICS365_IDENTITY_HOST");
  Override(settings.LandingUrl, "DYNAMICS365_LANDING_URL");
  Override(settings.ListenerKeyFile, "DYNAMICS365_LISTENER_KEY");
  Override(settings.ListenerCertificateFile, "DYNAMICS365_LISTENER_CERTIFICATE");
  return settings;
}

std::string TOAuthSettings::AuthorizeEndpoint() const {
  return "https://" + IdentityHost + "/common/oauth2/v2.0/authorize";
}

std::string TOAuthSettings::TokenEndpoint() const {
  return "https://" + IdentityHost + "/common/oauth2/v2.0/token";
}

}  // namespace tazmir
