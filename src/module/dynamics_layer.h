#pragma once

#include "module/signin/signin.h"

namespace tazmir {

// Names the classes that make the module one for Dynamics 365.
class TPythonDynamicsModuleType final : public TPythonOAuthModuleType {
 public:
  TPythonDynamicsModuleType();
};

}  // namespace tazmir
