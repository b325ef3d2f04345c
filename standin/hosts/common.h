// What both stand-in hosts know of the one assembly that they can run. The names are spelt out
// here, not derived as the module derives them, so that a wrong derivation fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/platform/shared_library.h"
#include "standin/exports.h"

namespace tazmir::standin {

inline constexpr std::string_view kAssembly = "Tazmir.Python.DynamicsEngine";
inline constexpr std::string_view kAssemblyFile = "Tazmir.Python.DynamicsEngine.dll";

// The results that .NET gives for these failures.
inline constexpr auto kInvalidArgument = static_cast<int32_t>(0x80070057);
inline constexpr auto kFileNotFound = static_cast<int32_t>(0x80070002);
inline constexpr auto kTypeNotFound = static_cast<int32_t>(0x80131522);
inline constexpr auto kMethodNotFound = static_cast<int32_t>(0x80131513);

// An export of the engine at `path`, or null. Like an assembly, the engine then stays loaded.
template <class Function>
[[nodiscard]] Function* FindEngineExport(const std::string& path, const char* name) {
  auto engine = TSharedLibrary::Load(path);
  if (!engine) return nullptr;
  auto* function = engine->Find<Function>(name);
  engine->KeepLoaded();
  return function;
}

}  // namespace tazmir::standin
