#include "security/transport/socket_address.h"

#include <netdb.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "security/transport/socket_exception.h"

namespace tazmir {
namespace {

struct TLookUp {
  std::optional<TSocketAddress> address;
  int error_code = 0;
};

// The error is the resolver's own code, or the system's when the resolver reports a system failure.
TLookUp LookUp(const std::string& host, int family, int flags = 0) {
  // The resolver would answer for the text before the NUL. No host has such a name.
  if (host.find('\0') != std::string::npos) return {.error_code = EAI_NONAME};

  const addrinfo hints{.ai_flags = flags,
                       .ai_family = family,
                       .ai_socktype = SOCK_STREAM,
                       .ai_protocol = IPPROTO_TCP};
  addrinfo* answer = nullptr;
  if (const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &answer); status != 0) {
    return {.error_code = status == EAI_SYSTEM ? errno : status};
  }
  const ScopeExit release([answer] { ::freeaddrinfo(answer); });
  return {.address = TSocketAddress(answer->ai_addr)};
}

}  // namespace

TSocketAddress::TSocketAddress(const sockaddr* address) {
  const int family = address->sa_family;
  if (family != AF_INET && family != AF_INET6) throw SocketException::Unknown();
  std::memcpy(&v6_, address, family == AF_INET6 ? sizeof v6_ : sizeof v4_);
}

TSocketAddress TSocketAddress::FromBytes(ByteView address, uint16_t port) {
  TSocketAddress result;
  if (address.size() == sizeof(in_addr)) {
    result.v4_ = {.sin_family = AF_INET, .sin_addr = LoadUnaligned<in_addr>(address.data())};
  } else {
    TAZMIR_CHECK(address.size() == sizeof(in6_addr));
    result.v6_ = {.sin6_family = AF_INET6, .sin6_addr = LoadUnaligned<in6_addr>(address.data())};
  }
  result.SetPort(port);
  return result;
}

ByteView TSocketAddress::Bytes() const {
  if (IsIPv6()) return v6_.sin6_addr.s6_addr;
  return {reinterpret_cast<const uint8_t*>(&v4_.sin_addr), sizeof v4_.sin_addr};
}

std::string TSocketAddress::IP() const {
  const ByteView bytes = Bytes();
  if (!IsIPv6()) return Format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);

  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    text += Format(i == 0 ? "%.4X" : ":%.4X", LoadBigEndian<uint16_t>(&bytes[i]));
  }
  return text;
}

std::optional<TSocketAddress> IPv4StrToAddr(std::string_view text) {
  std::array<uint8_t, 4> bytes;
  const char* next = text.data();
  const char* const end = next + text.size();
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && (next == end || *next++ != '.')) return std::nullopt;
    const auto number = std::from_chars(next, end, bytes[i]);
    if (number.ec != std::errc()) return std::nullopt;
    next = number.ptr;
  }
  if (next != end) return std::nullopt;
  return TSocketAddress::FromBytes(bytes);
}

bool IsIPv6Address(std::string_view text) {
  const auto fits = [](char c) {
    return IsDigit(c) || IsAsciiLetter(c) || c == '%' || c == '/' || c == ':';
  };
  return text.find(':') != std::string_view::npos && std::ranges::all_of(text, fits);
}

bool IsNumericHost(const std::string& host) {
  return LookUp(host, AF_UNSPEC, AI_NUMERICHOST).address.has_value();
}

TSocketAddress ResolveHost(const std::string& host, TIPVersion ip_version) {
  TLookUp result;
  if (ip_version != TIPVersion::ivIPv4) result = LookUp(host, AF_INET6);
  if (ip_version != TIPVersion::ivIPv6 && !result.address) {
    // The resolver would read a part with a leading zero as octal.
    if (const auto numeric = IPv4StrToAddr(host)) return *numeric;
    result = LookUp(host, AF_INET);
  }
  if (result.address) return *result.address;

  const int code = result.error_code;
  throw SocketException(
      Format("Unknown host '%s'.\r\nSocket Error Code: %d($%X)", host, code, code), code);
}

std::string GetLocalHostName() {
  utsname system;
  return ::uname(&system) == 0 ? system.nodename : "";
}

}  // namespace tazmir
