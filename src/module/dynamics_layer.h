#pragma once

#include "module/module.h"

namespace tazmir {

// Names the classes that make the module one for Dynamics 365.
class TPythonDynamicsModuleType final : public TPythonModuleType {
 public:
  TPythonDynamicsModuleType();
};

}  // namespace tazmir
