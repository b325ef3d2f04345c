/*
 * Turns the time-out setting into a duration for waits, and compares the settings that make up a
 * connection.
 */
#include "security/http/websocket/client_options.h"

#include "runtime/event.h"

namespace tazmir {

std::chrono::milliseconds TVxWebSocketClientOptions::WaitTimeout() const {
  // The most whole seconds whose milliseconds fit a signed 32-bit number: 2147483000 is below
  // 2147483647, to which longer time-outs are cut.
  constexpr int32_t kMaxSeconds = 2147483;
  if (ReadWriteTimeout < 0) return kInfinite;
  if (ReadWriteTimeout > kMaxSeconds) return std::chrono::milliseconds(0x7FFFFFFF);
  return std::chrono::seconds(ReadWriteTimeout);
}

bool TVxWebSocketClientOptions::SameConnection(const TVxWebSocketClientOptions& other) const {
  return IPVersion == other.IPVersion && ReadWriteTimeout == other.ReadWriteTimeout &&
         Credentials == other.Credentials && Origin == other.Origin &&
         SubProtocols == other.SubProtocols && Extensions == other.Extensions &&
         Cookies == other.Cookies && UserAgent == other.UserAgent &&
         RequestHeaders.GetNameValueText() == other.RequestHeaders.GetNameValueText();
}

}  // namespace tazmir
