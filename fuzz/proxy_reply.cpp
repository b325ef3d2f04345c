// What a proxy answers to each handshake, and what a SOCKS client asks. The input is what arrives.

#include <algorithm>

#include "security/transport/proxy/http_connect.h"
#include "security/transport/proxy/socks.h"
#include "security/transport/proxy/system_proxy.h"
#include "security/transport/socket_exception.h"

using namespace tazmir;

namespace {

// Plays the input as the other side's bytes and drops what is written, so a handshake runs without
// a network.
class TRecording final : public TProxyChannel {
 public:
  explicit TRecording(ByteView input) : input_(input) {}

  void ReadExact(ByteSpan buffer) override {
    // Input that runs out looks like a broken connection. Nothing is consumed in that case.
    if (buffer.size() > input_.size()) throw SocketException::Unknown();
    CopyBytes(input_.first(buffer.size()), buffer.data());
    input_ = input_.subspan(buffer.size());
  }
  size_t ReadArrived(ByteSpan buffer) override {
    // Hands over what is left, up to the size of the buffer, and returns 0 once the input is used
    // up.
    const size_t count = std::min(buffer.size(), input_.size());
    ReadExact(buffer.first(count));
    return count;
  }
  void WriteAll(ByteView) override {}
  TSocketAddress Resolve(const std::string&, TIPVersion) override {
    // A fixed address keeps runs repeatable and free of name lookups.
    return *IPv4StrToAddr("127.0.0.1");
  }

 private:
  ByteView input_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView input(data, size);
  const TEndpoint target{"a.test", 443};
  const TProxyOptions proxy{.Username = "ann", .Password = "secret", .ResolveDNS = false};

  // Each handshake gets a new channel, so it reads the input from its start. Only a
  // SocketException counts as a refusal, and any other exception escapes.
  const auto play = [input](auto handshake) {
    TRecording channel(input);
    try {
      handshake(channel);
    } catch (const SocketException&) {
    }
  };
  play([&](TRecording& channel) { HttpConnect(channel, target, proxy, "agent"); });
  play([&](TRecording& channel) { Socks4Connect(channel, target, proxy); });
  play([&](TRecording& channel) { Socks5Connect(channel, target, proxy, TIPVersion::ivIPv4); });
  play([&](TRecording& channel) {
    // The reply takes its version and target from the request just parsed, so the input steers
    // both steps. A refused request skips the reply.
    const TSocksRequest request = AcceptSocksRequest(channel);
    SendSocksReply(channel, request.Version, request.Target, proxy, TIPVersion::ivIPv4);
  });
  (void)ParseProxyAddress(AsText(input));
  return 0;
}
