#pragma once

#include <string>
#include <string_view>

namespace tazmir {

// A URL taken apart. Most parts keep their delimiters, and nothing is decoded:
//
//   https://ann:secret@[::1]:8443/a/b.c/token;x=1?a=b#f
struct TVxUrlParts {
  std::string Protocol;    // "https:"
  std::string User;        // "ann"
  std::string Password;    // "secret"
  std::string Host;        // "[::1]"
  std::string Port;        // ":8443"
  std::string Path;        // "/a/b.c/"; never empty
  std::string Resource;    // "token"; split from the path only when that holds a dot
  std::string Parameters;  // ";x=1"
  std::string Query;       // "?a=b"
  std::string Fragment;    // "#f"

  bool operator==(const TVxUrlParts&) const = default;

  // The host as a resolver or a certificate knows it: an IPv6 address has no brackets.
  [[nodiscard]] std::string HostName() const;

  // The port, or the protocol's usual one. Raises EConvertError for one that is no number.
  [[nodiscard]] int PortNumber() const;

  // "https:" or "wss:".
  [[nodiscard]] bool IsSecure() const;

  // Whether protocol, host and port agree.
  [[nodiscard]] bool HasOriginOf(const TVxUrlParts& other) const;

  // What a request line asks for: the path and the query, without spaces.
  [[nodiscard]] std::string RequestTarget() const;
};

// Of a protocol with its colon, in any letter case; 80 for one that is not known.
[[nodiscard]] int HttpDefaultPortOf(std::string_view protocol);

// Where `reference` leads from the absolute URL `base`, by RFC 3986, section 5.2.
[[nodiscard]] std::string ResolveUrl(std::string_view base, std::string_view reference);

// The length of the scheme, with its colon, that `url` begins with; 0 without one.
[[nodiscard]] size_t SchemeLength(std::string_view url);

// Removes from `text`, and returns, everything from the first `mark` on.
std::string_view CutOffFrom(std::string_view& text, char mark);

}  // namespace tazmir
