#include "security/transport/proxy/http_connect.h"

#include "runtime/format.h"
#include "runtime/secure_bytes.h"
#include "runtime/text.h"
#include "security/base/base64.h"
#include "security/transport/socket_exception.h"

namespace tazmir {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr size_t kMaxHeaderSize = 1020;

// The request holds the credentials, so it lives in memory that is wiped.
TSecureBytes ConnectRequest(const TEndpoint& target, const TProxyOptions& proxy,
                            std::string_view user_agent) {
  CheckProxyEndpoint(target);
  CheckProxyArgument(user_agent.find_first_of("\r\n\0"sv) == std::string_view::npos);

  const bool bracket = target.Host.find(':') != std::string::npos && !target.Host.starts_with('[');
  const bool log_in = !proxy.Username.empty();
  std::string head =
      Format("CONNECT %s:%d HTTP/%s", bracket ? '[' + target.Host + ']' : target.Host, target.Port,
             log_in ? "1.1" : "1.0");
  if (!Trim(user_agent).empty()) head += Format("\r\nUser-Agent: %s", user_agent);

  TSecureBytes request;
  Append(request, AsBytes(head));
  if (log_in) {
    TSecureBytes credentials;
    credentials.reserve(proxy.Username.size() + 1 + proxy.Password.size());
    Append(credentials, AsBytes(proxy.Username));
    credentials.push_back(':');
    Append(credentials, AsBytes(proxy.Password));

    Append(request, AsBytes("\r\nProxy-Authorization: Basic "sv));
    const size_t encoded_at = request.size();
    const size_t encoded_size = TBase64::EncodedSize(credentials.size());
    request.resize(encoded_at + encoded_size);
    TBase64::EncodeBlock(credentials,
                         {reinterpret_cast<char*>(request.data() + encoded_at), encoded_size});
  }
  Append(request, AsBytes(kHeaderEnd));
  return request;
}

// The fewest bytes that could complete the header.
size_t MissingBytes(std::string_view header) {
  std::string_view matched = kHeaderEnd;
  while (!header.ends_with(matched)) matched.remove_suffix(1);
  return kHeaderEnd.size() - matched.size();
}

// Returns the header without its blank line.
std::string ReadHttpResponseHeader(TProxyChannel& channel) {
  std::string header;
  while (const size_t missing = MissingBytes(header)) {
    if (header.size() >= kMaxHeaderSize) throw SocketException("HTTP response is too large");
    std::array<uint8_t, kHeaderEnd.size()> buffer;
    const ByteSpan next(buffer.data(), missing);
    channel.ReadExact(next);
    header += AsText(next);
  }
  header.resize(header.size() - kHeaderEnd.size());
  return header;
}

void CheckHttpResponse(std::string_view header) {
  const std::string_view version = header.substr(0, "HTTP/1.1 "sv.size());
  if (version != "HTTP/1.1 " && version != "HTTP/1.0 ") {
    throw SocketException(Format("Unknown HTTP version: %s", version));
  }
  const std::string_view status = header.substr(version.size());
  if (!status.starts_with("200")) throw SocketException(Format("HTTP error: %s", status));
}

}  // namespace

void HttpConnect(TProxyChannel& channel, const TEndpoint& target, const TProxyOptions& proxy,
                 std::string_view user_agent) {
  channel.WriteAll(ConnectRequest(target, proxy, user_agent));
  CheckHttpResponse(ReadHttpResponseHeader(channel));
}

}  // namespace tazmir
