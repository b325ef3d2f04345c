#pragma once

#include "engine/host/factory_loader.h"

namespace tazmir {

// The process's one loader of the Dynamics 365 engine. Asking for it starts nothing.
[[nodiscard]] TAdoNetFactoryLoader& DynamicsFactoryLoader();

// Replaces the loader by a fresh one, so that the engine's host stops with the last object of the
// engine. It is for the end of the process: no other thread may be using the loader.
void DynamicsClassesFinal();

}  // namespace tazmir
