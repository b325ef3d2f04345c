#include "security/http/client/request_execution.h"

#include <utility>

#include "runtime/text.h"
#include "runtime/utf.h"
#include "security/base/error.h"
#include "security/http/client/digest.h"
#include "security/http/connection/pool_manager.h"
#include "security/transport/socket_exception.h"

namespace tazmir {
namespace {

using enum TVxRequestMethod;

constexpr int kSeeOther = 303;
constexpr int kGatewayTimeout = 504;

// What an exception keeps of an error's body. The caller never asked for that body, and a peer on
// the path must not decide how much of it we hold.
constexpr size_t kMaxErrorBodySize = size_t{1} << 20;

TCRProxyType GetProxyProtocolKind(const TVxWebProxy& proxy, std::string_view protocol) {
  if (proxy.SocksVersion == TCRSocksVersion::svNoSocks) {
    if (SameText(protocol, "http:")) return TCRProxyType::ptHttp;
    if (SameText(protocol, "https:")) return TCRProxyType::ptHttps;
  }
  return TCRProxyType::ptSocks;
}

TProxyOptions ProxyOptionsOf(const TVxWebProxy& proxy, std::string_view protocol) {
  return {.Hostname = proxy.Address,
          .Port = proxy.Port,
          .Username = proxy.Credentials.UserName,
          .Password = proxy.Credentials.Password,
          .SocksVersion = proxy.SocksVersion,
          .UseSystemSettings = proxy.UseSystemSettings,
          .IgnoreHttpProxy = true,
          .OnGetProxyType = [kind = GetProxyProtocolKind(proxy, protocol)] { return kind; }};
}

// What a relative Location is read against.
std::string BaseUrl(const TVxUrlParts& url) {
  return url.Protocol + "//" + url.Host + url.Port + url.Path + url.Resource + url.Parameters +
         url.Query;
}

}  // namespace

TRequestExecution::TRequestExecution(TVxHttpWebRequest& request, TVxCancellationToken* token)
    : request_(request),
      message_(request.message_),
      stop_({&request.aborted_, token}),
      close_on_stop_(&stop_.Token(), [&request] { request.ForceCloseConnection(); }),
      body_(message_, [this](int64_t bytes_sent) { BeforeWrite(bytes_sent); }) {}

std::unique_ptr<TVxHttpWebResponse> TRequestExecution::ExecuteRequest() {
  try {
    RunAttempts();
    CheckAborted();
    request_.last_status_ = attempt_.answer.Status;
    request_.last_description_ = attempt_.description;
  } catch (const std::exception& error) {
    Fail(error);
  }
  try {
    Notify(request_.OnConnected);
  } catch (...) {
    request_.CloseConnection();
    throw;
  }
  return std::move(attempt_.response);
}

void TRequestExecution::RunAttempts() {
  using enum TNextStep::TKind;
  while (true) {
    Attempt();
    const TNextStep step = ChooseNextStep(
        attempt_.answer, {.RedirectsLeft = message_.MaximumAutomaticRedirections - redirects_,
                          .RetriesLeft = message_.MaximumAutomaticReconnections - retries_,
                          .RetriesMade = retries_,
                          .LongestRetryAfter = request_.ReadWriteTimeout()});
    if (step.Kind == kDone) return;

    const bool again = (step.Kind == kRetry && Retry(step.Wait)) ||
                       (step.Kind == kRedirect && Redirect()) ||
                       (step.Kind == kAuthenticate && Authenticate());
    if (!again) return RaiseUnlessAllowed();
    CheckAborted();
  }
}

void TRequestExecution::Attempt() {
  attempt_ = {};
  Notify(request_.BeforeSendRequest);
  CheckRequest(message_);

  const TVxUrlParts& url = attempt_.url = ParseRequestUri(message_.CurrentUri);
  if (!url.User.empty() || !url.Password.empty()) {
    message_.Credentials.UserName = url.User;
    message_.Credentials.Password = url.Password;
  }
  const std::string head = FormatRequestHead(message_, url);

  const std::shared_ptr<TConnectionLease> lease = Lease();
  const std::shared_ptr<TVxSecureConnection> connection = lease->Connection();
  request_.Hold(lease);
  CheckAborted();
  connection->SetTimeout(request_.ReadWriteTimeout());

  if (!connection->Connected()) {
    connection->Connect();
    message_.Proxy.UsesSystemProxy = connection->GetUsesProxy();
    if (!OpenTunnel(*connection)) return;
  }
  try {
    Exchange(*connection, head);
  } catch (const SocketException&) {
    // The server may have dropped the connection while it lay in the pool.
    CheckAborted();
    if (!lease->IsPooled()) throw;
    attempt_.pooled_failure = std::current_exception();
    attempt_.answer.Status = kGatewayTimeout;
    return;
  }
  Notify(request_.AfterRetrieveHeaders);
}

TVxSecureConnectionParameters TRequestExecution::ConnectionParameters() const {
  const TVxUrlParts& url = attempt_.url;
  const TVxWebProxy& proxy = message_.Proxy;
  TVxSecureConnectionParameters parameters{
      .Hostname = proxy.IsHttpProxy() ? proxy.Address : url.HostName(),
      .Port = proxy.IsHttpProxy() ? proxy.Port : url.PortNumber(),
      .TargetHostname = url.HostName(),
      .TargetPort = url.PortNumber(),
      .IPVersion = message_.IPVersion,
      .ProxyOptions = ProxyOptionsOf(proxy, url.Protocol),
      .Timeout = request_.ReadWriteTimeout(),
      .IsSecure = url.IsSecure(),
      .SSLOptions = message_.SSLOptions,
      .UseAsyncReceive = message_.UseAsyncReceive,
      .ConnectionGroupName = message_.ConnectionGroupName};
  // Without a name, the certificate would be checked against the proxy's.
  if (url.IsSecure() && url.Host.empty()) throw EVxError(TVxErrorCode::seWrongHostname);
  parameters.SSLOptions.ServerName = LowerCase(url.HostName());
  return parameters;
}

std::shared_ptr<TConnectionLease> TRequestExecution::Lease() {
  CheckAborted();
  const TVxSecureConnectionParameters parameters = ConnectionParameters();

  // A caller's own CONNECT talks to the proxy, where the pool's connections lead to the server.
  if (message_.KeepAlive && !message_.ConnectionGroupName.empty() && message_.Method != rmCONNECT) {
    return TVxConnectionPoolManager::GetConnection(parameters, &stop_.Token());
  }
  return std::make_shared<TConnectionLease>(std::make_shared<TVxSecureConnection>(parameters));
}

bool TRequestExecution::OpenTunnel(TVxSecureConnection& connection) {
  if (!message_.Proxy.IsHttpProxy() || message_.Method == rmCONNECT) return true;
  connection.WriteBytes(AsBytes(FormatTunnelHead(message_, attempt_.url)));

  // The proxy's answer gets a lease of its own, so that freeing it leaves the request's alone.
  const auto loan = std::make_shared<TConnectionLease>(request_.Connection());
  auto answer = std::make_unique<TVxHttpWebResponse>(loan, "CONNECT", "", &stop_.Token());
  (void)answer->TakeConnection();
  if (answer->StatusCode() / 100 == 2) return true;

  Record(std::move(answer));
  attempt_.answer.RefusedByProxy = true;
  return false;
}

void TRequestExecution::Exchange(TVxSecureConnection& connection, const std::string& head) {
  if (attempt_.url.IsSecure() && !connection.GetIsSecure()) {
    if (request_.session_) connection.SetSessionInfo(*request_.session_);
    connection.SetIsSecure(true);
  }
  connection.WriteBytes(AsBytes(head));
  body_.SendBody(connection);
  Notify(request_.AfterSendRequest);
  Notify(request_.OnConnected);

  CheckAborted();
  const std::shared_ptr<TConnectionLease> lease = request_.Lease();
  if (!lease) throw SocketException::NotConnected();  // A handler has called Disconnect.
  Record(std::make_unique<TVxHttpWebResponse>(lease, MethodText(message_.Method),
                                              message_.CurrentUri, &stop_.Token()));
}

void TRequestExecution::Record(std::unique_ptr<TVxHttpWebResponse> response) {
  const std::string location = response->Headers().GetValue("Location");
  attempt_.answer = {.Status = response->StatusCode(),
                     .RetryAfter = response->RetryAfter(),
                     .HasNewLocation = !location.empty() && location != message_.CurrentUri};
  attempt_.description = response->StatusDescription();
  attempt_.response = std::move(response);
}

void TRequestExecution::BeforeWrite(int64_t bytes_sent) {
  CheckAborted();
  if (!request_.BeforeSendData) return;
  bool cancel = false;
  request_.BeforeSendData(request_, bytes_sent, message_.ContentLength, cancel);
  if (cancel) throw OperationCanceledException("Data sending canceled");
}

bool TRequestExecution::Retry(std::chrono::seconds wait) {
  if (!body_.Rewind()) return false;
  ++retries_;
  request_.CloseConnection();
  request_.RetryWait(stop_.Token(), wait);
  return true;
}

bool TRequestExecution::Redirect() {
  const bool see_other = attempt_.answer.Status == kSeeOther && message_.Method != rmHEAD;
  if (!see_other && !body_.Rewind()) return false;
  ++redirects_;
  request_.CloseConnection();

  // From here on, what goes wrong is the fault of the new address and not of the status.
  const TAttempt redirect = std::exchange(attempt_, {});
  const TVxHttpWebResponse& response = *redirect.response;
  std::string uri = ResolveUrl(BaseUrl(redirect.url), response.GetResponseHeader("Location"));

  DropDigestAnswer();
  if (!ParseRequestUri(uri).HasOriginOf(redirect.url)) {
    ForgetOrigin();
  } else if (const auto cookie = response.Cookies(); !cookie.empty()) {
    message_.Cookies = {cookie.front()};
  }
  message_.CurrentUri = std::move(uri);
  if (see_other || message_.Method == rmCONNECT) {
    message_.Method = rmGET;
    DropBody();
  }
  return true;
}

bool TRequestExecution::Authenticate() {
  if (!body_.Rewind()) return false;
  if (!digest_answered_ && ApplyDigestAuthorization()) {
    request_.CloseConnection();
    return true;
  }
  if (!request_.OnAuthenticationNeeded) return false;

  ReadErrorBody();  // For the case that the handler gives up.
  request_.CloseConnection();
  DropDigestAnswer();
  Notify(request_.OnAuthenticationNeeded);
  return true;
}

bool TRequestExecution::ApplyDigestAuthorization() {
  const std::optional<std::string> answer = AnswerDigestChallenge(
      attempt_.response->Headers().GetValue("WWW-Authenticate"), message_.Credentials,
      MethodText(message_.Method), RequestTarget(message_.Method, attempt_.url));
  if (!answer) return false;

  message_.DigestAnswer = *answer;
  message_.Headers.SetValue("Authorization", *answer);
  message_.Credentials.AuthenticationType = TVxWebAuthenticationType::watDigest;
  digest_answered_ = true;
  return true;
}

void TRequestExecution::DropDigestAnswer() {
  const std::string answer = std::exchange(message_.DigestAnswer, {});
  if (!answer.empty() && message_.Headers.GetValue("Authorization") == answer) {
    message_.Headers.Remove("Authorization");
  }
  digest_answered_ = false;
}

void TRequestExecution::DropBody() {
  message_.ContentLength = -1;
  message_.RequestBuffer = {};
  message_.SendChunked = false;
  message_.RequestStream = nullptr;
  message_.TransferEncoding.clear();
}

void TRequestExecution::ForgetOrigin() {
  message_.Credentials = {};
  message_.Cookies.clear();
  message_.Host.clear();
  for (const char* name : {"Authorization", "Cookie", "Host"}) message_.Headers.RemoveAll(name);
  request_.session_.reset();
}

bool TRequestExecution::IsAllowed() const {
  return !attempt_.answer.RefusedByProxy &&
         message_.AllowedStatusCodes.contains(attempt_.response->GetStatusCode());
}

void TRequestExecution::ReadErrorBody() {
  TVxHttpWebResponse& response = *attempt_.response;
  if (response.StatusCode() < 400 || (response.ContentLength() <= 0 && !response.IsChunked())) {
    return;
  }
  // The byte past the bound tells whether the body goes on.
  std::string body = response.ReadAsString(kMaxErrorBodySize + 1);
  if (body.size() > kMaxErrorBodySize) body.resize(CutText(body, kMaxErrorBodySize).size());
  attempt_.error_body = std::move(body);
}

void TRequestExecution::RaiseUnlessAllowed() {
  if (attempt_.pooled_failure) std::rethrow_exception(attempt_.pooled_failure);
  if (IsAllowed()) return;
  ReadErrorBody();
  throw HttpException(attempt_.answer.Status, attempt_.description);
}

// Called while `error` is being handled.
void TRequestExecution::Fail(const std::exception& error) {
  const int status = attempt_.answer.Status;
  const std::string description =
      attempt_.description.empty() ? error.what() : attempt_.description;
  request_.last_status_ = status;
  request_.last_description_ = description;
  request_.CloseConnection();
  Notify(request_.OnConnected);

  if (attempt_.response && (status >= 300 || attempt_.answer.RefusedByProxy)) {
    throw HttpException(status, description, attempt_.error_body);
  }
  CheckAborted();  // The error may be only what closing the connection did to a read.
  throw;
}

void TRequestExecution::CheckAborted() { stop_.Token().ThrowIfCancellationRequested(); }

void TRequestExecution::Notify(const TVxHttpWebRequest::TNotifyEvent& event) {
  if (event) event(request_);
}

}  // namespace tazmir
