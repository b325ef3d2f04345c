/*
 * Builds engines on demand and hands out references that callers may keep. The curve's name picks
 * a slot, whose flag lets one thread build the engine while others wait for it. Ed25519 stands
 * outside the slots, with a static of its own.
 */
#include "security/crypto/ec/named_engines.h"

#include <array>
#include <memory>
#include <mutex>

#include "runtime/utility.h"
#include "security/crypto/ec/weierstrass_engine.h"
#include "security/crypto/ec/x25519_engine.h"
#include "security/crypto/registry/named_curves.h"

namespace tazmir {
namespace {

struct TEngineSlot {
  std::once_flag built;
  std::unique_ptr<const TVxCustomECCryptography> engine;
};

std::unique_ptr<const TVxCustomECCryptography> CreateFromCurve(const TNamedCurve& curve) {
  if (curve.engine == TVxECEngineKind::kFp) return std::make_unique<TVxECCryptographyFp>(curve);
  if (curve.engine == TVxECEngineKind::kF2m) return std::make_unique<TVxECCryptographyF2m>(curve);
  return std::make_unique<TVxECCryptographyX25519>(TVxCurveKind::kX25519);
}

}  // namespace

const TVxCustomECCryptography& NamedCurveEngine(TVxECName name) {
  static Immortal<std::array<TEngineSlot, kNamedCurveCount>> slots;
  TEngineSlot& slot = slots->at(static_cast<size_t>(name));
  // If building throws, the flag stays unset and the next call tries again, so the dereference
  // below never meets a null engine.
  std::call_once(slot.built, [&] { slot.engine = CreateFromCurve(NamedCurve(name)); });
  return *slot.engine;
}

const TVxCustomECCryptography& Ed25519Engine() {
  static Immortal<const TVxECCryptographyX25519> engine(TVxCurveKind::kEd25519);
  return *engine;
}

}  // namespace tazmir
