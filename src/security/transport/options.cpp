#include "security/transport/options.h"

#include <tuple>

#include "foundation/errors.h"

namespace tazmir {

bool TProxyOptions::Equals(const TProxyOptions& other) const {
  const auto key = [](const TProxyOptions& o) {
    return std::tie(o.Hostname, o.Port, o.Username, o.Password, o.SocksVersion, o.IgnoreHttpProxy,
                    o.UseSystemSettings);
  };
  return key(*this) == key(other);
}

TProxyOptions& THttpOptions::GetProxyOptions() const {
  if (!HasProxyOptions()) throw ArgumentException("ProxyOptions");
  return *proxy_.options;
}

bool THttpOptions::Equals(const THttpOptions& other) const {
  const auto key = [](const THttpOptions& o) {
    return std::tie(o.Url, o.Username, o.Password, o.Token, o.AuthenticationType,
                    o.TrustServerCertificate);
  };
  return key(*this) == key(other);
}

THttpOptions::TAttachment& THttpOptions::TAttachment::operator=(const TAttachment& source) {
  if (options && source.options) *options = *source.options;
  return *this;
}

}  // namespace tazmir
