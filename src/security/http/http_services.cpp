#include "security/http/http_services.h"

#include <algorithm>
#include <utility>

#include "security/base/linked_cancellation.h"
#include "security/http/client/web_request.h"
#include "security/keys/crl_download.h"
#include "security/transport/tunnel/tunnel_request.h"

namespace tazmir {
namespace {

TVxWebProxy WebProxyOf(const TProxyOptions& proxy) {
  return {.Address = proxy.Hostname,
          .Port = proxy.Port,
          .SocksVersion = proxy.SocksVersion,
          .Credentials = {.UserName = proxy.Username, .Password = proxy.Password},
          .UseSystemSettings = proxy.UseSystemSettings};
}

TBytes FetchCRL(const std::string& url, const TProxyOptions& proxy) {
  TVxHttpWebRequest request(url);
  request.EditOptions().Proxy = WebProxyOf(proxy);
  request.BeforeSendRequest = [](TVxHttpWebRequest& sender) {
    if (!IsCRLDownloadUrl(sender.CurrentUri())) throw ArgumentException("RequestUri");
  };

  TLinkedCancellation deadline({}, kCRLDownloadTimeout);
  const TCancellationRegistration abort(&deadline.Token(), [&request] { request.Abort(); });

  const auto response = request.GetResponse();
  if (response->GetStatusCode() != TVxHttpStatusCode::scOK) {
    response->Abort();
    throw HttpException(response->StatusCode(), response->StatusDescription());
  }
  response->OnReadProgress = [](TVxHttpWebResponse&, int64_t total, int64_t read, bool& cancel) {
    cancel = std::cmp_greater(std::max(total, read), kMaxCRLSize);
  };
  return response->ReadAsBytes();
}

TBytes CallTunnelScript(const TTunnelRequest& call, TVxCancellationToken& token) {
  const THttpOptions& http = call.HttpOptions;
  const bool bearer = http.AuthenticationType == THttpAuthenticationType::atBearerToken;

  TVxHttpWebRequest request(call.Url);
  request.SetReadWriteTimeout(call.Timeout);
  TVxHttpRequestOptions& options = request.EditOptions();
  options.IPVersion = call.IPVersion;
  options.ContentType = "application/octet-stream";
  options.CachePolicy.Level = TVxRequestCacheLevel::clNoCacheNoStore;
  options.Credentials = {.AuthenticationType = bearer ? TVxWebAuthenticationType::watBearerToken
                                                      : TVxWebAuthenticationType::watBasic,
                         .UserName = http.Username,
                         .Password = http.Password,
                         .Token = http.Token};
  options.Proxy = WebProxyOf(call.ProxyOptions);
  options.SSLOptions.IgnoreServerCertificateValidity = http.TrustServerCertificate;
  options.SSLOptions.IgnoreServerCertificateConstraints = http.TrustServerCertificate;
  options.SSLOptions.TrustServerCertificate = http.TrustServerCertificate;
  if (!call.Body.empty()) {
    options.Method = TVxRequestMethod::rmPOST;
    options.ContentLength = std::ssize(call.Body);
    request.WriteBytes(call.Body);
  }
  if (call.OnSent) request.OnConnected = [&call](TVxHttpWebRequest&) { call.OnSent(); };

  const TCancellationRegistration abort(&token, [&request] { request.Abort(); });
  return request.GetResponse()->ReadAsBytes();
}

}  // namespace

void InstallHttpServices() {
  SetCRLDownloader(FetchCRL);
  SetTunnelHttpClient(CallTunnelScript);
}

}  // namespace tazmir
