#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/abi/dotnet_hosting.h"
#include "engine/abi/engine_abi.h"
#include "engine/host/engine_names.h"
#include "runtime/platform/shared_library.h"

namespace tazmir {

// How an engine is run. The first mode whose files are in the engine's folder is chosen.
enum class THostMode {
  kHostFxr,  // The host resolver library and the engine's runtime configuration.
  kCoreClr,  // "coreclr.dll".
  kNative,   // Neither: the engine itself is a native library.
};

// A started .NET runtime, or a loaded native engine. Every failure raises EInitializationError.
class TEngineHost {
 public:
  // A start that fails leaves nothing loaded.
  explicit TEngineHost(TEngineNames names);
  TEngineHost(const TEngineHost&) = delete;
  TEngineHost& operator=(const TEngineHost&) = delete;
  // A runtime that the host resolver started cannot be stopped, and runs on.
  ~TEngineHost();

  [[nodiscard]] THostMode Mode() const { return mode_; }

  // In kHostFxr mode: the flat function of an entry.
  [[nodiscard]] void* GetManagedFunction(std::string_view group, const char* method) const;

  // In the other two modes: the function that makes the first object.
  [[nodiscard]] EngineCreateIFactory* GetCreateIFactory() const;

 private:
  void StartHostFxr();
  void StartCoreClrHost();
  void LoadNativeEngine();

  void Open(const std::string& file_name);
  template <class Function>
  [[nodiscard]] Function* Export(const char* name) const;
  void Require(bool succeeded) const;

  TEngineNames names_;
  std::string directory_;
  THostMode mode_ = THostMode::kNative;
  std::optional<TSharedLibrary> library_;

  dotnet::TLoadAssemblyAndGetFunctionPointer* runtime_delegate_ = nullptr;  // kHostFxr
  void* runtime_ = nullptr;                                                 // kCoreClr
  uint32_t domain_id_ = 0;                                                  // kCoreClr
};

}  // namespace tazmir
