/*
 * Fills, compares and describes the settings that decide which pool a connection request goes to.
 * SetProp sorts an option by its id into the TLS, HTTP or proxy set and makes that set on first
 * use. Equals then settles whether two requests meet in one pool. The text methods leave out the
 * password and the connection string.
 */
#include "dataaccess/pool/connection_parameters.h"

#include "dataaccess/provider/option_properties.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

template <class Options>
Options& Present(std::optional<Options>& options) {
  if (!options) options = Options();
  return *options;
}

template <class Options>
bool SameOptions(const std::optional<Options>& a, const std::optional<Options>& b) {
  // A missing set differs from a present one, even if that holds only defaults.
  return a && b ? a->Equals(*b) : !a && !b;
}

}  // namespace

void TCRConnectionParameters::CreateOptions() {
  Present(SslOptions);
  Present(HttpOptions);
  Present(ProxyOptions);
}

bool TCRConnectionParameters::Equals(const TCRConnectionParameters& other) const {
  // A new field that affects a connection must be compared here, or requests that differ in it
  // would share connections. IOHandler counts by address.
  return PoolId == other.PoolId && ConnectionString == other.ConnectionString &&
         MinPoolSize == other.MinPoolSize && MaxPoolSize == other.MaxPoolSize &&
         ConnectionLifeTime == other.ConnectionLifeTime && Validate == other.Validate &&
         SameText(Server, other.Server) && SameText(Username, other.Username) &&
         Password == other.Password && IOHandler == other.IOHandler &&
         SameOptions(SslOptions, other.SslOptions) && SameOptions(HttpOptions, other.HttpOptions) &&
         SameOptions(ProxyOptions, other.ProxyOptions);
}

void TCRConnectionParameters::SetProp(int id, const Variant& value) {
  // The tests rely on each group of ids being contiguous. Setting one option makes its set
  // present, which alone changes the key.
  if (id >= prHttpEnabled && id <= prHttpTrustServerCertificate) {
    TrySetProp(HttpProperties(), Present(HttpOptions), id, value);
  } else if (id >= prProxyHostname && id <= prProxyUseSystemSettings) {
    TrySetProp(ProxyProperties(), Present(ProxyOptions), id, value);
  } else if ((id >= prSSLCA && id <= prSSLCipher) || id == prSSLKeyPassword) {
    TrySetProp(SSLProperties(), Present(SslOptions), id, value);
  } else {
    RaiseInvalidProp("TCRConnectionParameters.SetProp", id);
  }
}

std::string TCRConnectionParameters::ConnectionInfoText() const {
  return Format("Username=%s\rServer=%s\r", Username, Server);
}

std::string TCRConnectionParameters::PoolInfoText() const {
  return Format("PoolId=%d\rMinPoolSize=%d\rMaxPoolSize=%d\rConnectionLifeTime=%d\rValidate=%s\r",
                PoolId, MinPoolSize, MaxPoolSize, ConnectionLifeTime, BoolToStr(Validate));
}

}  // namespace tazmir
