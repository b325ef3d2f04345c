#include "security/transport/proxy/system_proxy.h"

#include <algorithm>

#include "runtime/number_text.h"
#include "runtime/platform/system.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr size_t npos = std::string_view::npos;

std::string ReadProxyVariable(std::string_view type_name) {
  const std::string name = std::string(type_name) + "_proxy";
  const std::string value = GetEnvironmentVariable(name.c_str());
  return value.empty() ? GetEnvironmentVariable(UpperCase(name).c_str()) : value;
}

}  // namespace

std::array<std::string, ProxyTypeNames.size()> ReadEnvironmentProxies() {
  std::array<std::string, ProxyTypeNames.size()> values;
  std::ranges::transform(ProxyTypeNames, values.begin(), ReadProxyVariable);
  return values;
}

std::optional<TEndpoint> ParseProxyAddress(std::string_view text) {
  if (const size_t scheme = text.find("://"); scheme != npos) text.remove_prefix(scheme + 3);
  // Before the path goes, so that a password with a slash never passes for an address.
  if (const size_t user = text.rfind('@'); user != npos) text.remove_prefix(user + 1);
  text = text.substr(0, text.find('/'));

  const size_t bracket = text.starts_with('[') ? text.find(']') : npos;
  const size_t colon = text.find(':', bracket == npos ? 0 : bracket);
  const std::string_view host =
      bracket == npos ? text.substr(0, colon) : text.substr(1, bracket - 1);
  if (host.empty()) return std::nullopt;
  return TEndpoint{std::string(host),
                   colon == npos ? 0 : TryStrToInt(text.substr(colon + 1)).value_or(0)};
}

std::optional<TEndpoint> GetSystemProxy(TProxyOptions& options) {
  const TCRProxyType type =
      options.OnGetProxyType ? options.OnGetProxyType() : TCRProxyType::ptSocks;
  const auto values = ReadEnvironmentProxies();
  const std::string& own = values[ToUnderlying(type)];
  auto proxy = ParseProxyAddress(own.empty() ? values[ToUnderlying(TCRProxyType::ptAll)] : own);
  options.SystemProxyFound = proxy.has_value();
  return proxy;
}

}  // namespace tazmir
