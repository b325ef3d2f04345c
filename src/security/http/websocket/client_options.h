// The settings of a WebSocket client.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "security/http/client/credentials.h"
#include "security/http/headers/web_header_collection.h"
#include "security/transport/ip_version.h"

namespace tazmir {

struct TVxWebSocketClientOptions {
  TIPVersion IPVersion = TIPVersion::ivIPv4;
  int32_t ReadWriteTimeout = 30;  // Seconds; negative for no limit.
  TVxNetworkCredential Credentials;
  std::string Origin;
  std::string SubProtocols;  // Separated by ",".
  std::string Extensions;    // Separated by ",".
  std::string Cookies;       // Separated by ";".
  std::string UserAgent;
  TVxWebHeaderCollection RequestHeaders;

  // The largest frame of a data message; 0 leaves messages whole. The only setting that may change
  // while the client is open.
  uint32_t MaxFragmentSize = 0;

  // The time-out of the client's own waits.
  [[nodiscard]] std::chrono::milliseconds WaitTimeout() const;

  // Whether all but MaxFragmentSize are the same.
  [[nodiscard]] bool SameConnection(const TVxWebSocketClientOptions& other) const;
};

// Pings while the connection is open, and drops it when pongs stop coming.
struct TVxHeartBeatOptions {
  bool Enabled = false;
  int32_t Interval = 15;  // Seconds between pings.
  int32_t Timeout = 120;  // Seconds without a pong.

  bool operator==(const TVxHeartBeatOptions&) const = default;
};

// Connects again after the connection was lost.
struct TVxWatchDogOptions {
  bool Enabled = false;
  int32_t Attempts = 0;   // 0 or less for no limit.
  int32_t Interval = -1;  // Seconds before each attempt; negative for a random delay that grows.

  bool operator==(const TVxWatchDogOptions&) const = default;
};

}  // namespace tazmir
