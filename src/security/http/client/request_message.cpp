#include "security/http/client/request_message.h"

#include <array>

#include "foundation/errors.h"
#include "foundation/time/http_date.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "security/base/base64.h"
#include "security/base/text_utils.h"
#include "security/http/text/http_parser.h"

namespace tazmir {
namespace {

using namespace std::string_view_literals;
using enum TVxRequestMethod;

constexpr std::array<std::string_view, 9> kMethodTexts = {
    "GET", "HEAD", "OPTIONS", "POST", "PUT", "DELETE", "TRACE", "CONNECT", "PATCH"};

bool BreaksLine(std::string_view text) {
  return text.find_first_of("\r\n\0"sv) != std::string_view::npos;
}

// Every field goes through here, so none goes out unchecked.
class THeadWriter {
 public:
  THeadWriter(TVxRequestMethod method, const TVxUrlParts& url, const TVxVersion& version)
      : head_(Format("%s %s HTTP/%s\r\n", MethodText(method), RequestTarget(method, url),
                     version.ToString())) {}

  void Add(std::string_view name, std::string_view value) {
    if (BreaksLine(name) || name.find(':') != std::string_view::npos) {
      throw ArgumentException("Headers");
    }
    if (BreaksLine(value)) throw ArgumentException(std::string(name));
    head_ += Format("%s: %s\r\n", name, value);
  }

  void AddIfSet(std::string_view name, std::string_view value) {
    if (!value.empty()) Add(name, value);
  }

  void AddIfSet(std::string_view name, TDateTime date) {
    if (date != TDateTime()) Add(name, DateTimeToHttpDate(date));
  }

  std::string Finish() const { return head_ + "\r\n"; }

 private:
  std::string head_;
};

std::string BasicAuthorization(const TVxNetworkCredential& credentials) {
  if (credentials.UserName.empty() || credentials.Password.empty()) return {};
  return "Basic " +
         TBase64::EncodeBytes(AsBytes(credentials.UserName + ':' + credentials.Password));
}

std::string Authorization(const TVxNetworkCredential& credentials) {
  switch (credentials.AuthenticationType) {
    case TVxWebAuthenticationType::watBasic:
      return BasicAuthorization(credentials);
    case TVxWebAuthenticationType::watBearerToken:
      return credentials.Token.empty() ? "" : "Bearer " + credentials.Token;
    default:
      return {};
  }
}

std::string UpdateConnectionHeader(std::string_view value, bool keep_alive) {
  const std::string_view wanted = keep_alive ? "keep-alive" : "close";
  const std::string_view unwanted = keep_alive ? "close" : "keep-alive";
  return TVxHttpParser::ReplaceToken(TVxHttpParser::ReplaceToken(value, unwanted, ""), wanted,
                                     wanted);
}

std::string TransferEncoding(const TRequestMessage& message) {
  if (!message.SendChunked) return message.TransferEncoding;
  std::string codings;
  for (const std::string& coding : SplitTrimmed(message.TransferEncoding, ',')) {
    if (!SameText(coding, "chunked")) codings += coding + ", ";
  }
  return codings + "chunked";
}

std::string JoinCookies(const std::vector<std::string>& cookies) {
  std::string text;
  for (const std::string& cookie : cookies) text += cookie + ';';
  if (!text.empty()) text.pop_back();
  return text;
}

THeadWriter BeginHead(TVxRequestMethod method, const TRequestMessage& message,
                      const TVxUrlParts& url) {
  THeadWriter head(method, url, message.ProtocolVersion);
  head.Add("Host", message.Host.empty() ? url.Host + url.Port : message.Host);
  if (method == rmCONNECT && message.Proxy.IsHttpProxy()) {
    if (message.KeepAlive) head.Add("Proxy-Connection", "keep-alive");
    head.Add("Port", std::to_string(url.PortNumber()));
    head.AddIfSet("Proxy-Authorization", BasicAuthorization(message.Proxy.Credentials));
  }
  return head;
}

void AddCacheFields(THeadWriter& head, TVxRequestCacheLevel level) {
  if (level == TVxRequestCacheLevel::clDefault) return;
  const bool no_store = level == TVxRequestCacheLevel::clNoCacheNoStore;
  head.Add("Cache-Control", no_store ? "no-store,no-cache" : "no-cache");
  head.Add("Pragma", "no-cache");
}

void Refuse(bool wrong, std::string_view message) {
  if (wrong) throw HttpException(std::string(message));
}

}  // namespace

bool TRequestMessage::CarriesBody() const {
  return Method != rmGET && Method != rmHEAD && Method != rmCONNECT;
}

std::string_view MethodText(TVxRequestMethod method) { return kMethodTexts[ToUnderlying(method)]; }

void CheckRequest(const TRequestMessage& message) {
  const TVxRequestMethod method = message.Method;
  const bool has_length = message.ContentLength >= 0;
  const bool has_buffer = !message.RequestBuffer.empty();

  Refuse((method == rmGET || method == rmHEAD) && (has_length || message.SendChunked),
         Format("Cannot send a content-body with the %s verb-type", MethodText(method)));
  if (message.SendChunked) {
    Refuse(!message.RequestStream && !message.OnGetNextChunk,
           "RequestStream must be assigned when SendChunked is set");
    Refuse(has_buffer, "Buffered data should not be wrote when SendChunked is set");
    return;
  }
  const bool has_body =
      method == rmPOST || method == rmPUT || (message.CarriesBody() && has_buffer);
  Refuse(has_body && !has_length, "ContentLength must be set for POST or PUT requests");
  Refuse(message.RequestStream, "RequestStream should not be assigned when SendChunked is set");
  Refuse(message.ContentLength > std::ssize(message.RequestBuffer),
         "You must write ContentLength bytes to the request buffer before calling GetResponse");
  Refuse(message.TransferEncoding == "chunked",
         "SendChunked must be set when TransferEncoding is set");
}

TVxUrlParts ParseRequestUri(std::string_view uri) {
  if (BreaksLine(uri)) throw ArgumentException("RequestUri");
  TVxUrlParts url = TVxHttpParser::ParseURL(uri);
  if (url.Protocol.empty()) url.Protocol = "http:";
  return url;
}

std::string RequestTarget(TVxRequestMethod method, const TVxUrlParts& url) {
  if (method != rmCONNECT) return url.RequestTarget();
  return Format("%s:%d", ReplaceAll(url.Host, " ", "+"), url.PortNumber());
}

std::string FormatRequestHead(const TRequestMessage& message, const TVxUrlParts& url) {
  THeadWriter head = BeginHead(message.Method, message, url);
  AddCacheFields(head, message.CachePolicy.Level);
  head.AddIfSet("Authorization", Authorization(message.Credentials));
  head.AddIfSet("Upgrade", message.Upgrade);
  head.Add("Connection", UpdateConnectionHeader(message.Connection, message.KeepAlive));
  head.AddIfSet("Date", message.Date);
  head.AddIfSet("Transfer-Encoding", TransferEncoding(message));
  head.AddIfSet("Accept", message.Accept);
  head.AddIfSet("Expect", message.Expect);
  head.AddIfSet("From", message.From);
  head.AddIfSet("If-Modified-Since", message.IfModifiedSince);
  head.AddIfSet("Range", message.Range);
  head.AddIfSet("Referer", message.Referer);
  head.AddIfSet("Cookie", JoinCookies(message.Cookies));
  if (message.CarriesBody()) {
    head.AddIfSet("Content-Type", message.ContentType);
    if (message.ContentLength >= 0 && !message.SendChunked) {
      head.Add("Content-Length", std::to_string(message.ContentLength));
    }
  }
  for (const auto& [name, value] : message.Headers) head.Add(name, value);
  head.AddIfSet("User-Agent", message.UserAgent);
  return head.Finish();
}

std::string FormatTunnelHead(const TRequestMessage& message, const TVxUrlParts& url) {
  THeadWriter head = BeginHead(rmCONNECT, message, url);
  head.AddIfSet("User-Agent", message.UserAgent);
  return head.Finish();
}

}  // namespace tazmir
