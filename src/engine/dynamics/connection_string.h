#pragma once

#include "engine/access/connection_string.h"

namespace tazmir {

// The keys of a TDynamicsConnection. Those that hold a secret are marked IsSecret.
class TDynamicsConnectionStringBuilder : public TCustomAdoNetConnectionStringBuilder {
 public:
  explicit TDynamicsConnectionStringBuilder(TConnectionStringOwner owner);
};

}  // namespace tazmir
