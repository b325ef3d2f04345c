#include "security/transport/proxy/socks.h"

#include <algorithm>
#include <array>

#include "runtime/format.h"
#include "runtime/secure_bytes.h"
#include "security/transport/socket_exception.h"

namespace tazmir {
namespace {

using TMessage = TSecureBytes;  // One of them holds the password.

constexpr uint8_t kSocks4 = 4;
constexpr uint8_t kSocks5 = 5;
constexpr uint8_t kConnect = 1;

constexpr uint8_t kSocks4Granted = 90;
constexpr size_t kMaxSocks4UserSize = 1015;

constexpr uint8_t kSuccess = 0;
constexpr uint8_t kPasswordVersion = 1;
enum TMethod : uint8_t { kNoAuthentication = 0, kPassword = 2, kNoAcceptableMethod = 255 };
enum TAddressType : uint8_t { kIPv4 = 1, kDomainName = 3, kIPv6 = 4 };

constexpr const char* kAccessDenied = "Socks access denided";
constexpr const char* kResponseTooLarge = "Socks response is too large";
constexpr const char* kUnknownAddressType = "Unknown Socks address type";
constexpr const char* kUnknownVersion = "Unknown Socks version";
constexpr const char* kUnsupportedCommand = "Unsupported Socks command type";

void Require(bool condition, const char* message) {
  if (!condition) throw SocketException(message);
}

void AppendPort(TMessage& message, int port) {
  message.push_back(static_cast<uint8_t>(port >> 8));
  message.push_back(static_cast<uint8_t>(port));
}

int ReadPort(TProxyChannel& channel) { return LoadBigEndian<uint16_t>(channel.Read<2>().data()); }

// A length byte and that many bytes.
void AppendCounted(TMessage& message, std::string_view text) {
  CheckProxyArgument(text.size() <= UINT8_MAX);
  message.push_back(static_cast<uint8_t>(text.size()));
  Append(message, AsBytes(text));
}

TBytes ReadCounted(TProxyChannel& channel) {
  TBytes bytes(channel.Read<1>()[0]);
  channel.ReadExact(bytes);
  return bytes;
}

template <size_t Size>
std::string ReadIP(TProxyChannel& channel) {
  return TSocketAddress::FromBytes(channel.Read<Size>()).IP();
}

// A request or a reply: they differ only in what `code` means.
TMessage Socks5Message(TProxyChannel& channel, uint8_t code, const TEndpoint& endpoint,
                       const TProxyOptions& proxy, TIPVersion ip_version) {
  CheckProxyEndpoint(endpoint);
  CheckProxyArgument(endpoint.Host.size() <= UINT8_MAX);
  std::optional<TSocketAddress> address = IPv4StrToAddr(endpoint.Host);
  if (!address && proxy.ResolveDNS) address = channel.Resolve(endpoint.Host, ip_version);

  TMessage message = {kSocks5, code, 0};
  if (address) {
    message.push_back(address->IsIPv6() ? kIPv6 : kIPv4);
    Append(message, address->Bytes());
  } else {
    message.push_back(kDomainName);
    AppendCounted(message, endpoint.Host);
  }
  AppendPort(message, endpoint.Port);
  return message;
}

// Nothing for an unknown type.
std::optional<TEndpoint> ReadSocks5Address(TProxyChannel& channel, uint8_t type) {
  switch (type) {
    case kIPv4:
      return TEndpoint{ReadIP<4>(channel), ReadPort(channel)};
    case kIPv6:
      return TEndpoint{ReadIP<16>(channel), ReadPort(channel)};
    case kDomainName:
      return TEndpoint{std::string(AsText(ReadCounted(channel))), ReadPort(channel)};
    default:
      return std::nullopt;
  }
}

void Socks5LogIn(TProxyChannel& channel, const TProxyOptions& proxy) {
  TMessage credentials = {kPasswordVersion};
  AppendCounted(credentials, proxy.Username);
  AppendCounted(credentials, proxy.Password);

  channel.WriteAll(proxy.Username.empty() ? TMessage{kSocks5, 1, kNoAuthentication}
                                          : TMessage{kSocks5, 2, kNoAuthentication, kPassword});
  const auto [version, method] = channel.Read<2>();
  Require(version == kSocks5 && method != kNoAcceptableMethod, kAccessDenied);
  if (method != kPassword) return;

  channel.WriteAll(credentials);
  Require(channel.Read<2>()[1] == kSuccess, kAccessDenied);
}

// These two begin after the version byte.
TEndpoint AcceptSocks4Request(TProxyChannel& channel) {
  const uint8_t command = channel.Read<1>()[0];
  const int port = ReadPort(channel);
  std::string host = ReadIP<4>(channel);
  for (size_t user_size = 0; channel.Read<1>()[0] != 0; ++user_size) {
    Require(user_size < kMaxSocks4UserSize, kResponseTooLarge);
  }
  Require(command == kConnect, kUnsupportedCommand);
  return {std::move(host), port};
}

TEndpoint AcceptSocks5Request(TProxyChannel& channel) {
  const auto known = [](uint8_t method) {
    return method == kNoAuthentication || method == kPassword;
  };
  Require(std::ranges::any_of(ReadCounted(channel), known), "Unsupported Socks auth type");
  channel.WriteAll(TMessage{kSocks5, kNoAuthentication});

  const auto [version, command, reserved, address_type] = channel.Read<4>();
  Require(version == kSocks5, kUnknownVersion);
  Require(command == kConnect, kUnsupportedCommand);
  const std::optional<TEndpoint> target = ReadSocks5Address(channel, address_type);
  Require(target.has_value(), kUnknownAddressType);
  return *target;
}

}  // namespace

void Socks4Connect(TProxyChannel& channel, const TEndpoint& target, const TProxyOptions& proxy) {
  CheckProxyEndpoint(target);
  CheckProxyArgument(proxy.Username.find('\0') == std::string::npos);

  TMessage request = {kSocks4, kConnect};
  AppendPort(request, target.Port);
  Append(request, channel.Resolve(target.Host, TIPVersion::ivIPv4).Bytes());
  Append(request, AsBytes(proxy.Username));
  request.push_back(0);
  channel.WriteAll(request);
  Require(channel.Read<8>()[1] == kSocks4Granted, kAccessDenied);
}

void Socks5Connect(TProxyChannel& channel, const TEndpoint& target, const TProxyOptions& proxy,
                   TIPVersion ip_version) {
  const TMessage request = Socks5Message(channel, kConnect, target, proxy, ip_version);
  Socks5LogIn(channel, proxy);
  channel.WriteAll(request);

  const auto [version, reply, reserved, address_type] = channel.Read<4>();
  if (reply != kSuccess) throw SocketException(Format("%s [%d]", kAccessDenied, reply));
  if (!ReadSocks5Address(channel, address_type)) {
    throw SocketException(Format("%s [%d]", kUnknownAddressType, address_type));
  }
  // Nothing has gone through the tunnel yet, so a byte that follows is still the proxy's, and the
  // tunnelled protocol would take it for the target's.
  std::array<uint8_t, 1> stray;
  Require(channel.ReadArrived(stray) == 0, kResponseTooLarge);
}

TSocksRequest AcceptSocksRequest(TProxyChannel& channel) {
  const uint8_t version = channel.Read<1>()[0];
  if (version == kSocks4) return {TCRSocksVersion::svSocks4, AcceptSocks4Request(channel)};
  Require(version == kSocks5, kUnknownVersion);
  return {TCRSocksVersion::svSocks5, AcceptSocks5Request(channel)};
}

void SendSocksReply(TProxyChannel& channel, TCRSocksVersion version, const TEndpoint& bound,
                    const TProxyOptions& proxy, TIPVersion ip_version) {
  Require(version != TCRSocksVersion::svNoSocks, kUnknownVersion);
  channel.WriteAll(version == TCRSocksVersion::svSocks4
                       ? TMessage{0, kSocks4Granted, 0, 0, 0, 0, 0, 0}
                       : Socks5Message(channel, kSuccess, bound, proxy, ip_version));
}

}  // namespace tazmir
