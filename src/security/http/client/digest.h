// Digest authentication (RFC 7616) with the protection "auth", and MD5, SHA-256 or SHA-512-256.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "security/http/client/credentials.h"

namespace tazmir {

// The Authorization value that answers a WWW-Authenticate value, for the request line with that
// method and target. Nothing for a challenge of any other kind. Unless one is given, every answer
// draws a new client nonce.
[[nodiscard]] std::optional<std::string> AnswerDigestChallenge(
    std::string_view challenge, const TVxNetworkCredential& credentials, std::string_view method,
    std::string_view target, std::string client_nonce = {});

}  // namespace tazmir
