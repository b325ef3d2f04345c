// The texts of an authorization-code sign-in: queries, forms, token responses and error reports.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tazmir {

using TQueryItem = std::pair<std::string, std::string>;
using TQueryItems = std::vector<TQueryItem>;

// "name=value" items joined by "&", every name and value percent-encoded. A blank becomes %20.
[[nodiscard]] std::string BuildQuery(const TQueryItems& items);

// The items of a query or form as they are, split at every "&" and at each item's first "=". An
// item without "=" has an empty value.
[[nodiscard]] TQueryItems SplitQuery(std::string_view query);

// The decoded value of the first item with exactly that name; empty without one. Raises
// EArgumentOutOfRangeException for a malformed escape.
[[nodiscard]] std::string GetQueryValue(const TQueryItems& items, std::string_view name);

// The top-level string members of a JSON object when the text starts with "{", else the decoded
// items of a form text. Neither kind of value is decoded twice.
[[nodiscard]] TQueryItems ParseTokenResponse(std::string_view text);

// The value of the first item with that name, which ParseTokenResponse has decoded already.
[[nodiscard]] std::string FindItem(const TQueryItems& items, std::string_view name);

// The scheme, "//" and the host with any port, from a server address with or without a scheme.
[[nodiscard]] std::string NormalizeServerUrl(std::string_view server);

// The text of a failed sign-in, headed "Aauthorization error: " when `prefix` is set.
[[nodiscard]] std::string FormatAuthorizationError(std::string_view first, std::string_view second,
                                                   bool prefix);

// A 128-bit random text for the "state" of an authorization request.
[[nodiscard]] std::string MakeState();

// PKCE (RFC 7636): 16 capitals, 16 small letters and 16 digits from the system's generator, and
// the S256 challenge of such a verifier.
[[nodiscard]] std::string MakeCodeVerifier();
[[nodiscard]] std::string MakeCodeChallenge(std::string_view verifier);

// Compares in a time that does not depend on where the texts differ.
[[nodiscard]] bool SameSecret(std::string_view a, std::string_view b);

}  // namespace tazmir
