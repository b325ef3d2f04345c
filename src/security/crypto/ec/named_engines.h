// The engines of the named curves. Each is built on first use and lives as long as the process.
#pragma once

#include "security/crypto/ec/ec_engine.h"

namespace tazmir {

// For x25519, the engine of key agreement.
[[nodiscard]] const TVxCustomECCryptography& NamedCurveEngine(TVxECName name);

[[nodiscard]] const TVxCustomECCryptography& Ed25519Engine();

}  // namespace tazmir
