// Whether a certificate was issued for a host (RFC 6125).
#pragma once

#include <string_view>

namespace tazmir {

class TVxCertificate;

// Compares label by label, without regard to ASCII case and to one final dot of the host. The first
// label of `certificate_name` may hold one "*", if at least two labels follow. A "*" that is not
// the whole label stands for no part of an A-label ("xn--"), and one inside an A-label matches
// nothing. An IP address matches no name, and an empty label matches nothing.
[[nodiscard]] bool MatchHostName(std::string_view host_name, std::string_view certificate_name);

// A name by its DNS alternative names, an IP address by the bytes of its IP alternative names. Only
// a certificate that has neither kind is judged by its common name.
[[nodiscard]] bool IsIssuedFor(const TVxCertificate& certificate, std::string_view host_name);

[[nodiscard]] bool IsIPAddress(std::string_view host_name);

}  // namespace tazmir
