/*
 * Breaks URLs into their components, answers questions about a URL already taken apart, and
 * resolves a reference against a base. ResolveUrl parses both texts into TReference views, picks
 * or merges a path, removes its dot segments and joins the five components again. Plain
 * concatenation is enough for that, because each component kept its delimiter. CutOffFrom does the
 * cutting, both for whole references and for the segments of a path.
 */
#include "security/http/text/url.h"

#include <algorithm>
#include <array>

#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

struct TDefaultPort {
  std::string_view protocol;
  int port;
};

constexpr std::array<TDefaultPort, 18> kDefaultPorts = {{
    {"http:", 80},
    {"https:", 443},
    {"ws:", 80},
    {"wss:", 443},
    {"ftp:", 21},
    {"telnet:", 23},
    {"smtp:", 25},
    {"whois:", 43},
    {"whois++:", 63},
    {"gopher:", 70},
    {"pop3:", 110},
    {"nntp:", 119},
    {"news:", 119},
    {"imap2:", 143},
    {"irc:", 194},
    {"wais:", 210},
    {"imap3:", 220},
    {"ldap:", 389},
}};

// The five components of RFC 3986. Each keeps its delimiter, so an empty one is absent.
struct TReference {
  std::string_view scheme, authority, path, query, fragment;

  explicit TReference(std::string_view text) {
    fragment = CutOffFrom(text, '#');
    query = CutOffFrom(text, '?');
    scheme = text.substr(0, SchemeLength(text));
    text.remove_prefix(scheme.size());
    // The search starts behind the two slashes. If no further slash follows, the authority takes
    // the whole rest and the path is empty.
    if (text.starts_with("//")) authority = text.substr(0, text.find('/', 2));
    path = text.substr(authority.size());
  }
};

std::string RemoveDotSegments(std::string_view path) {
  const bool absolute = path.starts_with('/');
  if (absolute) path.remove_prefix(1);

  std::string kept;  // Whole segments, each with the slash after it.
  for (bool last = false; !last;) {
    const std::string_view rest = CutOffFrom(path, '/');
    last = rest.empty();
    if (path == "..") {
      // Each segment kept so far ends with a slash. Dropping that slash lets rfind reach the one
      // before it: "a/b/" becomes "a/b", then "a/". Without an earlier slash, npos + 1 is 0 and
      // nothing remains, so surplus ".." segments vanish.
      if (!kept.empty()) kept.pop_back();
      kept.resize(kept.rfind('/') + 1);
    } else if (path != ".") {
      kept.append(path).append(last ? "" : "/");
    }
    if (!last) path = rest.substr(1);
  }
  return absolute ? '/' + kept : kept;
}

std::string MergePaths(const TReference& base, std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  if (base.path.empty() && !base.authority.empty()) return Format("/%s", path);
  // The base gives everything up to its last slash: "/a/b" with "c" is "/a/c".
  return Format("%s%s", base.path.substr(0, base.path.rfind('/') + 1), path);
}

}  // namespace

std::string TVxUrlParts::HostName() const {
  const bool bracketed = Host.starts_with('[') && Host.ends_with(']');
  return bracketed ? Host.substr(1, Host.size() - 2) : Host;
}

int TVxUrlParts::PortNumber() const {
  return Port.empty() ? HttpDefaultPortOf(Protocol) : StrToInt(Port.substr(1));
}

bool TVxUrlParts::IsSecure() const {
  return SameText(Protocol, "https:") || SameText(Protocol, "wss:");
}

bool TVxUrlParts::HasOriginOf(const TVxUrlParts& other) const {
  // Comparing numbers instead of texts makes an "https:" URL without a port equal to one with
  // ":443".
  return SameText(Protocol, other.Protocol) && SameText(Host, other.Host) &&
         PortNumber() == other.PortNumber();
}

std::string TVxUrlParts::RequestTarget() const {
  return ReplaceAll(Path + Resource + Parameters, " ", "%20") + ReplaceAll(Query, " ", "+");
}

int HttpDefaultPortOf(std::string_view protocol) {
  for (const TDefaultPort& entry : kDefaultPorts) {
    if (SameText(entry.protocol, protocol)) return entry.port;
  }
  return 80;
}

std::string ResolveUrl(std::string_view base_text, std::string_view reference) {
  const TReference base(base_text);
  TReference target(reference);

  std::string path;
  if (!target.scheme.empty() || !target.authority.empty()) {
    path = RemoveDotSegments(target.path);
  } else if (target.path.empty()) {
    target.authority = base.authority;
    // A reference such as "?x" or "#f" stays on the base's path, which is taken as it stands. The
    // base's query survives only if the reference has none, and its fragment is never used.
    path = base.path;
    if (target.query.empty()) target.query = base.query;
  } else {
    target.authority = base.authority;
    path = RemoveDotSegments(MergePaths(base, target.path));
  }
  // This comes after the branches, which need to know whether the reference had a scheme of its
  // own.
  if (target.scheme.empty()) target.scheme = base.scheme;
  return Format("%s%s%s%s%s", target.scheme, target.authority, path, target.query, target.fragment);
}

size_t SchemeLength(std::string_view url) {
  const auto end = std::ranges::find_if_not(url, [](char c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
  });
  return end != url.end() && *end == ':' ? end - url.begin() + 1 : 0;
}

std::string_view CutOffFrom(std::string_view& text, char mark) {
  // Without a mark, find returns npos, which is clamped to the size: the tail is empty and `text`
  // stays whole.
  const std::string_view tail = text.substr(std::min(text.find(mark), text.size()));
  text.remove_suffix(tail.size());
  return tail;
}

}  // namespace tazmir
