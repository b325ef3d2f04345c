#pragma once

#include "datatypemap/converter_manager.h"
#include "datatypemap/map_rules.h"
#include "engine/types/type_codes.h"

namespace tazmir {

// The standard converters, and the data types that a map rule may have each type code stored as.
class TAdoNetConverterManager : public TConverterManager {
 public:
  TAdoNetConverterManager();

  // The process's one manager, made on first use.
  [[nodiscard]] static TAdoNetConverterManager& Instance();

  [[nodiscard]] uint16_t GetTypeBase() const override { return kAdoNetTypeBase; }
};

// Map rules over the engine's type codes.
class TAdoNetMapRules : public TCRMapRules {
 public:
  TAdoNetMapRules() { RegisterAdoNetTypeNames(); }

  [[nodiscard]] TConverterManager& GetConverterManager() const override {
    return TAdoNetConverterManager::Instance();
  }
};

}  // namespace tazmir
