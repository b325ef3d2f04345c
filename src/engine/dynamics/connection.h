#pragma once

#include <string>

#include "engine/access/connection.h"
#include "engine/dynamics/property_ids.h"

namespace tazmir {

// A connection to Dynamics 365, through the engine of DynamicsFactoryLoader().
class TDynamicsConnection : public TAdoNetConnection {
 public:
  TDynamicsConnection();

  // atLogin sends Username and Password; atOAuth sends the three texts below.
  TAuthenticationType Authentication = TAuthenticationType::atLogin;
  std::string RefreshToken;
  std::string ClientId;  // Each of these two, when empty, is kDefaultOAuthApplication's.
  std::string ClientSecret;

  void SetProp(int id, const Variant& value) override;
  [[nodiscard]] Variant GetProp(int id) const override;

 protected:
  [[nodiscard]] TAdoNetFactoryLoader& GetFactoryLoader() const override;
  void GetConnectionString(std::string& text) const override;
};

}  // namespace tazmir
