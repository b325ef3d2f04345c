#include "engine/dynamics/connection.h"

#include "engine/dynamics/application.h"
#include "engine/dynamics/engine_loader.h"
#include "engine/dynamics/provider.h"

namespace tazmir {
namespace {

using P = TProperty<TDynamicsConnection>;

constexpr P kProperties[] = {
    P::Stored<&TDynamicsConnection::Authentication>(prAuthentication),
    P::Stored<&TDynamicsConnection::RefreshToken>(prRefreshToken),
    P::Stored<&TDynamicsConnection::ClientId>(prClientId),
    P::Stored<&TDynamicsConnection::ClientSecret>(prClientSecret),
};

std::string_view OrElse(std::string_view value, std::string_view fallback) {
  return value.empty() ? fallback : value;
}

}  // namespace

TDynamicsConnection::TDynamicsConnection() : TAdoNetConnection(kDynamicsProvider) {
  CacheMetadata = TCacheMetadata::cmDay;
}

void TDynamicsConnection::SetProp(int id, const Variant& value) {
  if (!TrySetProp(kProperties, *this, id, value)) TAdoNetConnection::SetProp(id, value);
}

Variant TDynamicsConnection::GetProp(int id) const {
  if (auto value = TryGetProp(kProperties, *this, id)) return *value;
  return TAdoNetConnection::GetProp(id);
}

TAdoNetFactoryLoader& TDynamicsConnection::GetFactoryLoader() const {
  return DynamicsFactoryLoader();
}

void TDynamicsConnection::GetConnectionString(std::string& text) const {
  AppendParam(text, "Server", Server);
  if (Authentication == TAuthenticationType::atOAuth) {
    AppendParam(text, "Authentication Type", "RefreshToken");
    AppendParam(text, "Refresh Token", RefreshToken);
    AppendParam(text, "ClientId", OrElse(ClientId, kDefaultOAuthApplication.ClientId));
    AppendParam(text, "ClientSecret", OrElse(ClientSecret, kDefaultOAuthApplication.ClientSecret));
  } else {
    AppendParam(text, "User Id", Username);
    AppendParam(text, "Password", Password);
  }
  TAdoNetConnection::GetConnectionString(text);
}

}  // namespace tazmir
