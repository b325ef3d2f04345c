#include "engine/oauth/oauth.h"

#include <algorithm>
#include <utility>

#include "foundation/errors.h"
#include "runtime/exception.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "security/http/client/web_request.h"

namespace tazmir {
namespace {

constexpr int kTokenRequestTimeout = 30;  // Seconds, for each read and write.

}  // namespace

TAdoNetOAuth::TAdoNetOAuth(std::string user_agent, TAdoNetOAuthCallback callback,
                           TOAuthSettings settings)
    : user_agent_(std::move(user_agent)),
      callback_(std::move(callback)),
      settings_(std::move(settings)) {}

TAdoNetOAuth::~TAdoNetOAuth() { Stop(); }

void TAdoNetOAuth::Stop() noexcept {
  {
    const std::lock_guard lock(request_mutex_);
    stopping_ = true;
    if (pending_request_) pending_request_->Abort();
  }
  primary_listener_.reset();
}

void TAdoNetOAuth::SetProxy(std::string server, std::string port, std::string user,
                            std::string password) {
  proxy_server_ = std::move(server);
  proxy_port_ = std::move(port);
  proxy_user_ = std::move(user);
  proxy_password_ = std::move(password);
}

void TAdoNetOAuth::Start(const TAuthorizeRequest& request, std::span<const int> ports,
                         std::string proxy_server, std::string proxy_port, std::string proxy_user,
                         std::string proxy_password) {
  SetProxy(std::move(proxy_server), std::move(proxy_port), std::move(proxy_user),
           std::move(proxy_password));
  StartListener(request, ports);
}

void TAdoNetOAuth::StartListener(const TAuthorizeRequest& request, std::span<const int> ports) {
  if (!callback_) throw Exception("Internal error: SyncOAuthCallback is not assigned");
  if (primary_listener_) return;
  primary_listener_ = std::make_unique<TOAuthThread>(
      settings_.LandingUrl, ports, /*prefix_errors=*/true,
      TListenerIdentity{settings_.ListenerKeyFile, settings_.ListenerCertificateFile});

  // Kept, since the connection threads need it while a stop lets go of the listener.
  redirect_uri_ = GetRedirectUriTemplate();
  if (const size_t marker = redirect_uri_.find("{port}"); marker != redirect_uri_.npos) {
    redirect_uri_.replace(marker, 6, std::to_string(primary_listener_->BoundPort()));
  }
  state_ = MakeState();
  TQueryItems items = request.Items;
  items.emplace_back("redirect_uri", redirect_uri_);
  items.emplace_back("state", state_);
  LaunchBrowser(*primary_listener_, request.Endpoint + "?" + BuildQuery(items),
                {.Accepts = [this](std::string_view query) { return AcceptsRedirect(query); },
                 .Handle = [this](std::string_view query,
                                  bool prefix) { return ParseRedirectQuery(query, prefix); }});
}

void TAdoNetOAuth::SetRequestContentType(TRequestHeader& header) const {
  header.ContentType = "application/x-www-form-urlencoded;charset=utf-8";
}

std::string TAdoNetOAuth::HandleAuthorizationCode(const TQueryItems& items) {
  ExchangeAuthorizationCode(items);
  return {};
}

void TAdoNetOAuth::ReportResult(std::string text) const {
  if (callback_) callback_({.Result = std::move(text)});
}

void TAdoNetOAuth::ReportError(std::string text) const {
  if (callback_) callback_({.Error = std::move(text)});
}

bool TAdoNetOAuth::AcceptsRedirect(std::string_view query) const {
  try {
    return SameSecret(GetQueryValue(SplitQuery(query), "state"), state_);
  } catch (const std::exception&) {
    return false;  // A malformed escape.
  }
}

std::string TAdoNetOAuth::ParseRedirectQuery(std::string_view query, bool prefix) {
  const TQueryItems items = SplitQuery(query);
  std::string error;
  std::string description;
  try {
    error = GetQueryValue(items, "error");
    if (!error.empty()) description = GetQueryValue(items, "error_description");
  } catch (const std::exception&) {
    ReportError("Malformed authorization response");
    return {};
  }
  if (!error.empty()) {
    std::ranges::replace(error, '_', ' ');
    std::ranges::replace(description, '+', ' ');
    ReportError(FormatAuthorizationError(error, description, prefix));
    return {};
  }

  try {
    return HandleAuthorizationCode(items);
  } catch (const HttpException& failure) {
    const std::string server_error =
        failure.ServerMessage().find('{') != std::string::npos
            ? FindItem(ParseTokenResponse(failure.ServerMessage()), "error")
            : std::string();
    ReportError(FormatAuthorizationError(failure.what(), server_error, prefix));
  } catch (const std::exception& failure) {
    ReportError(FormatAuthorizationError(failure.what(), {}, prefix));
  }
  return {};
}

TQueryItems TAdoNetOAuth::PostForm(const std::string& url, const std::string& body) {
  TRequestHeader header;
  SetRequestContentType(header);
  return ParseTokenResponse(SendRequest(url, body, header));
}

std::string TAdoNetOAuth::SendRequest(const std::string& url, const std::string& body,
                                      const TRequestHeader& header) {
  const std::unique_ptr<TVxHttpWebRequest> request = CreateTokenRequest(url, header);
  TVxHttpRequestOptions& options = request->EditOptions();
  options.Method = TVxRequestMethod::rmPOST;
  options.ContentLength = static_cast<int64_t>(body.size());
  request->WriteBytes(AsBytes(body));

  {
    const std::lock_guard lock(request_mutex_);
    if (stopping_) throw OperationCanceledException();
    pending_request_ = request.get();
  }
  const ScopeExit forget([this] {
    const std::lock_guard lock(request_mutex_);
    pending_request_ = nullptr;
  });

  const std::unique_ptr<TVxHttpWebResponse> response = request->GetResponse();
  if (!response || response->GetStatusCode() != TVxHttpStatusCode::scOK) return {};
  return response->ReadAsString();
}

std::unique_ptr<TVxHttpWebRequest> TAdoNetOAuth::CreateTokenRequest(
    const std::string& url, const TRequestHeader& header) const {
  auto request = std::make_unique<TVxHttpWebRequest>(url);
  TVxHttpRequestOptions& options = request->EditOptions();

  const std::string_view proxy_server = Trim(proxy_server_);
  const int proxy_port = TryStrToInt(Trim(proxy_port_)).value_or(0);
  if (!proxy_server.empty() && proxy_port != 0) {
    options.Proxy.Address = proxy_server;
    options.Proxy.Port = proxy_port;
    options.Proxy.Credentials.UserName = Trim(proxy_user_);
    options.Proxy.Credentials.Password = Trim(proxy_password_);
  }
  request->SetReadWriteTimeout(kTokenRequestTimeout);
  // The body holds the client secret and the code: it goes to the identity provider or nowhere.
  options.MaximumAutomaticRedirections = 0;
  options.UserAgent = user_agent_;
  options.KeepAlive = false;
  options.Accept = header.Accept;
  options.ContentType = header.ContentType;
  if (!header.Authorization.empty())
    options.Headers.SetValue("Authorization", header.Authorization);
  if (!header.ApiVersion.empty()) options.Headers.SetValue("Api-Version", header.ApiVersion);
  options.Credentials.UserName = header.UserName;
  options.Credentials.Password = header.Password;
  return request;
}

}  // namespace tazmir
