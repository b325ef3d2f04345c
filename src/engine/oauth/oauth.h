// The OAuth 2.0 authorization-code sign-in (RFC 6749, section 4.1): the browser asks the user, the
// redirect listener receives the code, and the code is exchanged for a refresh token.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "engine/oauth/oauth_texts.h"
#include "engine/oauth/redirect_listener.h"
#include "engine/oauth/settings.h"

namespace tazmir {

class TVxHttpWebRequest;

// What one sign-in came to: exactly one of the two texts is set. The result is a list of
// "name=value" items separated by ";".
struct TAdoNetOAuthResult {
  std::string Result;
  std::string Error;
};

using TAdoNetOAuthCallback = std::function<void(const TAdoNetOAuthResult&)>;

// Fields of the token request's header; an empty one is not sent.
struct TRequestHeader {
  std::string Accept;
  std::string ApiVersion;
  std::string Authorization;
  std::string ContentType;
  std::string Password;
  std::string UserName;
};

// The request that the browser is sent with, but for the redirect URI and the state, which the
// sign-in adds once its listener has a port.
struct TAuthorizeRequest {
  std::string Endpoint;
  TQueryItems Items;
};

// One sign-in, for a data source that a subclass describes. Its owner creates it, starts it once,
// and destroys it whether or not a report came. Each start ends in one report at most, through the
// callback, on the listener's connection thread, or on the caller's for a missing setting.
//
// Set the proxy before starting; afterwards only the destructor may be called, from any thread but
// that of the callback. It stops a token request in progress, and then the listener.
class TAdoNetOAuth {
 public:
  TAdoNetOAuth(std::string user_agent, TAdoNetOAuthCallback callback,
               TOAuthSettings settings = TOAuthSettings::FromEnvironment());
  TAdoNetOAuth(const TAdoNetOAuth&) = delete;
  TAdoNetOAuth& operator=(const TAdoNetOAuth&) = delete;
  virtual ~TAdoNetOAuth();

  void SetProxy(std::string server, std::string port, std::string user, std::string password);
  [[nodiscard]] const std::string& ProxyServer() const { return proxy_server_; }
  [[nodiscard]] const std::string& ProxyPort() const { return proxy_port_; }
  [[nodiscard]] const std::string& ProxyUser() const { return proxy_user_; }
  [[nodiscard]] const std::string& ProxyPassword() const { return proxy_password_; }

  [[nodiscard]] const TOAuthSettings& Settings() const { return settings_; }

  // Listens on the first free port of `ports`, and opens the browser on the request. Raises when
  // no port is free or no browser starts.
  void StartListener(const TAuthorizeRequest& request, std::span<const int> ports);
  void Start(const TAuthorizeRequest& request, std::span<const int> ports, std::string proxy_server,
             std::string proxy_port, std::string proxy_user, std::string proxy_password);

  // "http://localhost:" and the listener's port; empty before the listener starts.
  [[nodiscard]] const std::string& GetRedirectUri() const { return redirect_uri_; }

 protected:
  [[nodiscard]] virtual std::string GetRedirectUriTemplate() const {
    return "http://localhost:{port}";
  }
  virtual void SetRequestContentType(TRequestHeader& header) const;

  // Reports what the answer of the identity provider comes to.
  virtual void ExchangeAuthorizationCode(const TQueryItems& items) = 0;

  // Returns where to send the browser; empty for the landing page.
  virtual std::string HandleAuthorizationCode(const TQueryItems& items);

  // Ends a token request in progress, and then the listener. The most derived destructor calls it
  // first, since the listener's threads call into the subclass.
  void Stop() noexcept;

  void ReportResult(std::string text) const;
  void ReportError(std::string text) const;

  // Posts the form and reads the answer, as ParseTokenResponse does. Raises for a failed request.
  [[nodiscard]] TQueryItems PostForm(const std::string& url, const std::string& body);

 private:
  bool AcceptsRedirect(std::string_view query) const;
  std::string ParseRedirectQuery(std::string_view query, bool prefix);
  std::string SendRequest(const std::string& url, const std::string& body,
                          const TRequestHeader& header);
  std::unique_ptr<TVxHttpWebRequest> CreateTokenRequest(const std::string& url,
                                                        const TRequestHeader& header) const;

  const std::string user_agent_;
  const TAdoNetOAuthCallback callback_;
  const TOAuthSettings settings_;
  std::string proxy_server_;
  std::string proxy_port_;
  std::string proxy_user_;
  std::string proxy_password_;
  std::string redirect_uri_;
  std::string state_;

  std::mutex request_mutex_;  // For the next two.
  TVxHttpWebRequest* pending_request_ = nullptr;
  bool stopping_ = false;

  std::unique_ptr<TOAuthThread> primary_listener_;  // Last, for its threads use the rest.
};

}  // namespace tazmir
