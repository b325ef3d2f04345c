// Stands in for the .NET host resolver. It checks every name that it is given.
#include <unistd.h>

#include <atomic>

#include "engine/abi/dotnet_hosting.h"
#include "runtime/format.h"
#include "standin/hosts/common.h"

namespace tazmir::standin {
namespace {

// Returned by each successful initialization after the first one; the caller still gets the
// context with it.
constexpr int32_t kAlreadyRunning = 1;

std::atomic<bool> running = false;  // Its address is the one context.

// The entry group that a type holds. Empty for an unknown type.
std::string_view GroupOf(std::string_view type) {
  constexpr std::string_view kWrappers = "Tazmir.AdoNetWrapper.";
  if (type == "Tazmir.Python.DynamicsEngine.DynamicsApi") return "ProviderApi";
  // A wrapper type is named after its group, so "Tazmir.AdoNetWrapper.X" gives "X". The ending
  // ".ProviderApi" is refused because that group belongs to the DynamicsApi type above.
  if (!type.starts_with(kWrappers) || type.ends_with(".ProviderApi")) return {};
  return type.substr(kWrappers.size());
}

int32_t LoadAssemblyAndGetFunctionPointer(const char* assembly_path, const char* type_name,
                                          const char* method, const char* delegate_name,
                                          void* reserved, void** function) noexcept {
  if (reserved) return kInvalidArgument;
  auto* find = FindEngineExport<decltype(standin_find_entry)>(assembly_path, "standin_find_entry");
  if (!find) return kFileNotFound;

  const std::string_view qualified = type_name;
  const std::string_view type = qualified.substr(0, qualified.find(','));
  // Both names are put together again from their parts and compared whole, so another assembly, an
  // added version or a missing blank after the comma is refused.
  if (qualified != Format("%s, %s", type, kAssembly) ||
      delegate_name != Format("%s+%sDelegate, %s", type, method, kAssembly)) {
    return kTypeNotFound;
  }
  // The copy gives find a null-terminated string. An unknown type goes on with an empty group, so
  // its result is whatever find answers.
  return find(std::string(GroupOf(type)).c_str(), method, function);
}

}  // namespace

STANDIN_EXPORT int32_t hostfxr_initialize_for_runtime_config(
    const char* config_path, const dotnet::TInitializeParameters* parameters,
    void** context) noexcept {
  if (!parameters || parameters->size != 24) return kInvalidArgument;
  // No separator is added between the two parts, so dotnet_root has to bring its own trailing
  // slash.
  if (config_path != Format("%s%s.runtimeconfig.json", parameters->dotnet_root, kAssembly) ||
      ::access(config_path, R_OK) != 0 || ::access(parameters->host_path, R_OK) != 0) {
    return kFileNotFound;
  }
  *context = &running;
  // The exchange sets the flag and reads its former value in one step, so of several callers at
  // once just one gets 0.
  return running.exchange(true) ? kAlreadyRunning : 0;
}

STANDIN_EXPORT int32_t hostfxr_get_runtime_delegate(void* context, int32_t kind,
                                                    void** delegate) noexcept {
  if (context != &running || kind != 5) return kInvalidArgument;
  *delegate = reinterpret_cast<void*>(LoadAssemblyAndGetFunctionPointer);
  return 0;
}

// Leaves running set, so an initialization after a close still returns kAlreadyRunning.
STANDIN_EXPORT int32_t hostfxr_close(void* context) noexcept {
  return context == &running ? 0 : kInvalidArgument;
}

}  // namespace tazmir::standin
