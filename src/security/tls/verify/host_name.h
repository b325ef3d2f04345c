// Whether a certificate was issued for a host (RFC 6125).
#pragma once

#include <string_view>

namespace tazmir {

class TVxCertificate;

// Compares label by label, without regard to ASCII case and to one final dot of the host. The first
// label of `certificate_name` may hold one "*", if at least two labels follow; it never stands for
// part of an IP address. An empty label matches nothing.
[[nodiscard]] bool MatchHostName(std::string_view host_name, std::string_view certificate_name);

// By its alternative names, or if none of those is a DNS name, also by its common name.
[[nodiscard]] bool IsIssuedFor(const TVxCertificate& certificate, std::string_view host_name);

[[nodiscard]] bool IsIPAddress(std::string_view host_name);

}  // namespace tazmir
