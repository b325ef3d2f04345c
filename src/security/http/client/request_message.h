// What a request sends, and its form on the wire. Nothing here knows a connection.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "security/http/client/request_options.h"
#include "security/http/text/url.h"

namespace tazmir {

class TStream;

struct TRequestMessage : TVxHttpRequestOptions {
  std::string CurrentUri;  // The request's own address, or where redirects have led.
  std::string TransferEncoding;
  std::string DigestAnswer;  // The Authorization field that the request added itself.

  TBytes RequestBuffer;
  bool SendChunked = false;
  TStream* RequestStream = nullptr;
  std::function<TBytes()> OnGetNextChunk;

  // Whether the method is one that may have a body.
  [[nodiscard]] bool CarriesBody() const;
};

[[nodiscard]] std::string_view MethodText(TVxRequestMethod method);

// Raises HttpException unless the method, the length and the source of the body fit together.
void CheckRequest(const TRequestMessage& message);

// The parts of an address, which is "http:" unless it names a protocol.
[[nodiscard]] TVxUrlParts ParseRequestUri(std::string_view uri);

// What stands between the method and the version.
[[nodiscard]] std::string RequestTarget(TVxRequestMethod method, const TVxUrlParts& url);

// The head of the request, and that of the CONNECT that opens its way through a proxy. Only a
// CONNECT has the fields for the proxy, and this one has none of those for the server.
//
// Whatever could end a line early, here or in ParseRequestUri, raises ArgumentException.
[[nodiscard]] std::string FormatRequestHead(const TRequestMessage& message, const TVxUrlParts& url);
[[nodiscard]] std::string FormatTunnelHead(const TRequestMessage& message, const TVxUrlParts& url);

}  // namespace tazmir
