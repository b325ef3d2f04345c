#include "engine/oauth/dynamics_oauth.h"

#include "runtime/text.h"

namespace tazmir {

void TDynamicsOAuth::BuildAuthorizeUrl(std::string server, std::string proxy_server,
                                       std::string proxy_port, std::string proxy_user,
                                       std::string proxy_password) {
  server_ = std::move(server);
  const std::string_view trimmed = Trim(server_);
  if (trimmed.empty()) return ReportError("Please specify Server before Sign in");

  const TAuthorizeRequest request{
      .Endpoint = Settings().AuthorizeEndpoint(),
      .Items = {{"response_type", "code"},
                {"scope", "offline_access " + NormalizeServerUrl(trimmed) + "/user_impersonation"},
                {"prompt", "consent"},
                {"client_id", Settings().ClientId}}};
  Start(request, kRedirectPorts, std::move(proxy_server), std::move(proxy_port),
        std::move(proxy_user), std::move(proxy_password));
}

void TDynamicsOAuth::ExchangeAuthorizationCode(const TQueryItems& items) {
  const std::string code = GetQueryValue(items, "code");
  if (code.empty()) return ReportError("Malformed authorization response");

  const std::string body = BuildQuery({{"grant_type", "authorization_code"},
                                       {"client_id", Settings().ClientId},
                                       {"client_secret", Settings().ClientSecret},
                                       {"redirect_uri", GetRedirectUri()},
                                       {"code", code}});
  TQueryItems answer;
  try {
    answer = PostForm(Settings().TokenEndpoint(), body);
  } catch (const std::exception& failure) {
    return ReportError(failure.what());
  }
  if (const std::string error = FindItem(answer, "error"); !error.empty()) {
    return ReportError("Aauthorization error: " + error);
  }
  const std::string token = FindItem(answer, "refresh_token");
  if (token.empty()) return ReportError("Malformed authorization response");
  ReportResult("Refresh Token=" + token);
}

}  // namespace tazmir
