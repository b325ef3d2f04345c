#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "security/transport/socket_address.h"

namespace tazmir {

struct TEndpoint {
  std::string Host;
  int Port = 0;

  bool operator==(const TEndpoint&) const = default;
};

// All that a proxy handshake needs of the outside. Each operation succeeds in full or raises
// SocketException. A handshake that succeeds has read no byte past its own messages.
class TProxyChannel {
 public:
  virtual void ReadExact(ByteSpan buffer) = 0;
  // Takes what has arrived without waiting for more: 0 when nothing has, and at the end.
  [[nodiscard]] virtual size_t ReadArrived(ByteSpan buffer) = 0;
  virtual void WriteAll(ByteView message) = 0;
  [[nodiscard]] virtual TSocketAddress Resolve(const std::string& host, TIPVersion ip_version) = 0;

  template <size_t Size>
  [[nodiscard]] std::array<uint8_t, Size> Read() {
    std::array<uint8_t, Size> bytes;
    ReadExact(bytes);
    return bytes;
  }

 protected:
  ~TProxyChannel() = default;
};

// For what is about to go into a message: these raise SocketException "Invalid input arguments".
void CheckProxyArgument(bool valid);
void CheckProxyEndpoint(const TEndpoint& endpoint);

}  // namespace tazmir
