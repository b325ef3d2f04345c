/*
 * Decides whether a certificate names a given host, by pattern for DNS names and by raw bytes for
 * IP addresses. IsIssuedFor first finds out which of the two the host is, then looks through the
 * alternative names and falls back on the common name only if there are none of either kind. An
 * address never reaches the wildcard rules, since MatchHostName refuses it.
 */
#include "security/tls/verify/host_name.h"

#include <arpa/inet.h>

#include <algorithm>

#include "runtime/text.h"
#include "security/keys/certificate.h"
#include "security/transport/socket_address.h"

namespace tazmir {
namespace {

constexpr size_t kNone = std::string_view::npos;

// Only one dot goes. "a.example.." keeps the other and is then refused for its empty label.
std::string_view WithoutFinalDot(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  return host;
}

bool HasEmptyLabel(std::string_view name) {
  return name.empty() || name.starts_with('.') || name.ends_with('.') || name.find("..") != kNone;
}

// The 4 or 16 bytes of an address, or none for a name.
std::optional<std::string> AddressOf(std::string_view host) {
  host = WithoutFinalDot(host);
  if (const auto address = IPv4StrToAddr(host)) return std::string(AsText(address->Bytes()));

  // Brackets and a scope are dropped, so "[fe80::1%eth0]" gives the bytes of fe80::1. The copy
  // into a string is needed because inet_pton wants a terminated one.
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  const std::string without_scope(host.substr(0, host.find('%')));
  std::string address(sizeof(in6_addr), '\0');
  if (inet_pton(AF_INET6, without_scope.c_str(), address.data()) == 1) return address;
  return std::nullopt;
}

// An A-label encodes a name of other characters, so no part of one stands for anything.
bool IsALabel(std::string_view name) { return StartsWithText(name, "xn--"); }

}  // namespace

bool IsIPAddress(std::string_view host_name) { return AddressOf(host_name).has_value(); }

bool MatchHostName(std::string_view host_name, std::string_view certificate_name) {
  const std::string_view host = WithoutFinalDot(host_name);
  if (HasEmptyLabel(host) || HasEmptyLabel(certificate_name) || IsIPAddress(host)) return false;

  const size_t star = certificate_name.find('*');
  if (star == kNone) return SameText(host, certificate_name);

  const std::string_view head = certificate_name.substr(0, star);
  const std::string_view tail = certificate_name.substr(star + 1);
  // The "*" must stand in the first label, be the only one and have two dots after it:
  // "*.example.com" passes, "*.com" does not.
  if (head.find('.') != kNone || tail.find('*') != kNone || std::ranges::count(tail, '.') < 2)
    return false;
  const bool is_whole_label = head.empty() && tail.starts_with('.');
  if (IsALabel(certificate_name) || (!is_whole_label && IsALabel(host))) return false;
  // Keeps the subtraction below from wrapping and the two parts from overlapping: "ab*ba.x.y"
  // needs 8 characters, so "aba.x.y" with 7 is no match.
  if (host.size() < head.size() + tail.size()) return false;

  const std::string_view filling =
      host.substr(head.size(), host.size() - head.size() - tail.size());
  return filling.find('.') == kNone && StartsWithText(host, head) &&
         SameText(host.substr(host.size() - tail.size()), tail);
}

bool IsIssuedFor(const TVxCertificate& certificate, std::string_view host_name) {
  using enum TVxGeneralNameType;
  const std::optional<std::string> address = AddressOf(host_name);
  bool has_alternative_name = false;
  if (const auto* names =
          certificate.GetExtensions().FindByClass<TVxCertSubjectAlternativeNameExtension>()) {
    for (const TVxGeneralName& name : names->GeneralNames) {
      if (name.Type != DNSName && name.Type != IPAddress) continue;
      has_alternative_name = true;
      if (address ? name.Type == IPAddress && name.Value == *address
                  : name.Type == DNSName && MatchHostName(host_name, name.Value))
        return true;
    }
  }
  // A DNS name rules out the common name even when the host is an address, and the other way
  // round.
  if (has_alternative_name) return false;

  const auto common_name = certificate.GetSubjectName().FindValueByType(kOidCommonName);
  if (!common_name) return false;
  // Addresses are compared as bytes, so different spellings of one address are equal. A common
  // name that is no address gives an empty optional, which never equals `address`.
  return address ? AddressOf(*common_name) == address : MatchHostName(host_name, *common_name);
}

}  // namespace tazmir
