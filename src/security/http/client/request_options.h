#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date_time.h"
#include "security/http/client/credentials.h"
#include "security/http/headers/web_header_collection.h"
#include "security/http/text/version.h"
#include "security/tls/component/client_options.h"
#include "security/transport/http_exception.h"
#include "security/transport/ip_version.h"

namespace tazmir {

enum class TVxRequestMethod {
  rmGET,
  rmHEAD,
  rmOPTIONS,
  rmPOST,
  rmPUT,
  rmDELETE,
  rmTRACE,
  rmCONNECT,
  rmPATCH,
};

enum class TVxRequestCacheLevel { clDefault, clNoCacheNoStore, clReload };

struct TVxRequestCachePolicy {
  TVxRequestCacheLevel Level = TVxRequestCacheLevel::clDefault;
};

// The settings of a request that do not depend on one another.
struct TVxHttpRequestOptions {
  TVxRequestMethod Method = TVxRequestMethod::rmGET;
  TVxVersion ProtocolVersion{1, 1};

  // --- Header fields. One that is empty or 0 is not sent.

  std::string Host;        // In place of the address's.
  std::string Connection;  // "keep-alive" or "close" is added, as KeepAlive says.
  std::string Accept;
  std::string ContentType;
  std::string Expect;
  std::string From;
  std::string Range;
  std::string Referer;
  std::string Upgrade;
  std::string UserAgent;
  TDateTime Date;  // Both in UTC.
  TDateTime IfModifiedSince;
  std::vector<std::string> Cookies;  // Each as "name=value".
  TVxRequestCachePolicy CachePolicy;
  TVxNetworkCredential Credentials;
  TVxWebRequestHeaderCollection Headers;

  // --- The body

  int64_t ContentLength = -1;  // How much of it to send. Only a chunked body may leave it open.
  int SendBlockSize = 16384;   // The largest single write; 0 is no limit.

  // --- The connection. It is pooled when it has both a group name and KeepAlive.

  bool KeepAlive = true;
  std::string ConnectionGroupName;
  TIPVersion IPVersion = TIPVersion::ivIPv4;
  TVxWebProxy Proxy;
  TVxSSLClientOptions SSLOptions;  // Its ServerName is always the address's host.
  bool UseAsyncReceive = false;    // A thread decrypts in the background.

  // --- The answer

  int MaximumAutomaticRedirections = 50;
  int MaximumAutomaticReconnections = 10;  // After 502, 503 and 504.

  // The server's statuses that are returned, with their bodies unread, where they would raise.
  std::set<TVxHttpStatusCode> AllowedStatusCodes;
};

}  // namespace tazmir
