#include "engine/dynamics/engine_loader.h"

#include <memory>

#include "runtime/utility.h"

namespace tazmir {
namespace {

using TLoaderPtr = std::unique_ptr<TAdoNetFactoryLoader>;

TLoaderPtr NewLoader() {
  return std::make_unique<TAdoNetFactoryLoader>("Tazmir.Python.DynamicsEngine.dll", "Dynamics365");
}

TLoaderPtr& GlobalLoader() {
  static Immortal<TLoaderPtr> loader(NewLoader());
  return *loader;
}

}  // namespace

TAdoNetFactoryLoader& DynamicsFactoryLoader() { return *GlobalLoader(); }

void DynamicsClassesFinal() { GlobalLoader() = NewLoader(); }

}  // namespace tazmir
