#pragma once

#include "engine/access/property_ids.h"

namespace tazmir {

// The properties that a Dynamics 365 connection adds to TAdoNetPropId.
enum TDynamicsPropId : int {
  prAuthentication = 2201,
  prRefreshToken = 2202,
  prClientId = 2203,
  prClientSecret = 2204,
};

enum class TAuthenticationType { atLogin, atOAuth };

}  // namespace tazmir
