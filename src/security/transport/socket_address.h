// IP addresses, their texts, and the look-up of names.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "security/transport/ip_version.h"

namespace tazmir {

// An IPv4 or IPv6 address with a port.
class TSocketAddress {
 public:
  // Raises SocketException for any other family.
  explicit TSocketAddress(const sockaddr* address);

  // From 4 or 16 bytes in network order.
  [[nodiscard]] static TSocketAddress FromBytes(ByteView address, uint16_t port = 0);

  [[nodiscard]] int Family() const { return v4_.sin_family; }
  [[nodiscard]] bool IsIPv6() const { return Family() == AF_INET6; }

  // The 4 or 16 bytes of the address. A view of this object.
  [[nodiscard]] ByteView Bytes() const;

  // Dotted decimal, or eight groups of four upper-case hexadecimal digits.
  [[nodiscard]] std::string IP() const;

  [[nodiscard]] uint16_t Port() const { return ntohs(IsIPv6() ? v6_.sin6_port : v4_.sin_port); }
  void SetPort(uint16_t port) { (IsIPv6() ? v6_.sin6_port : v4_.sin_port) = htons(port); }

  // For system calls.
  [[nodiscard]] const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&v6_); }
  [[nodiscard]] socklen_t Size() const { return IsIPv6() ? sizeof v6_ : sizeof v4_; }

 private:
  TSocketAddress() = default;

  union {
    sockaddr_in6 v6_{};
    sockaddr_in v4_;
  };
};

// Reads four decimal numbers up to 255, separated by dots. Never looks a name up.
[[nodiscard]] std::optional<TSocketAddress> IPv4StrToAddr(std::string_view text);

// Whether the text looks like an IPv6 address, perhaps with a scope or prefix. Not a validation.
[[nodiscard]] bool IsIPv6Address(std::string_view text);

// Whether ResolveHost answers without asking anybody.
[[nodiscard]] bool IsNumericHost(const std::string& host);

// The first address of a name or a numeric text, with port 0. It cannot be interrupted;
// TSocket::Resolve can. Raises SocketException "Unknown host" with the resolver's code (an EAI_
// value), or with the system's error number when the resolver reports a system failure.
[[nodiscard]] TSocketAddress ResolveHost(const std::string& host, TIPVersion ip_version);

// Empty when the system does not tell.
[[nodiscard]] std::string GetLocalHostName();

}  // namespace tazmir
