#include "engine/host/engine_host.h"

#include <filesystem>
#include <utility>

#include "engine/host/errors.h"
#include "runtime/format.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr char kCoreClrLibrary[] = "coreclr.dll";

std::string HostFxrLibrary() { return Format("libhostfxr.%s", kSharedLibrarySuffix); }

bool IsFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

std::string ListTrustedAssemblies(const std::string& directory) {
  std::string list;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    const std::string name = entry.path().filename();
    if (name.ends_with(".dll")) list += directory + name + ";";
  }
  return list;
}

}  // namespace

TEngineHost::TEngineHost(TEngineNames names)
    : names_(std::move(names)), directory_(names_.Directory()) {
  if (IsFile(directory_ + HostFxrLibrary()) && IsFile(directory_ + names_.RuntimeConfigFile())) {
    StartHostFxr();
  } else if (IsFile(directory_ + kCoreClrLibrary)) {
    StartCoreClrHost();
  } else {
    LoadNativeEngine();
  }
}

TEngineHost::~TEngineHost() {
  if (mode_ == THostMode::kHostFxr) library_->KeepLoaded();
  if (mode_ == THostMode::kCoreClr) {
    auto* shutdown = library_->Find<dotnet::TCoreClrShutdown>("coreclr_shutdown");
    if (shutdown) shutdown(runtime_, domain_id_);
  }
}

void TEngineHost::StartHostFxr() {
  Open(HostFxrLibrary());
  auto* initialize =
      Export<dotnet::TInitializeForRuntimeConfig>("hostfxr_initialize_for_runtime_config");
  auto* get_delegate = Export<dotnet::TGetRuntimeDelegate>("hostfxr_get_runtime_delegate");
  auto* close = Export<dotnet::TCloseContext>("hostfxr_close");

  const std::string config_path = directory_ + names_.RuntimeConfigFile();
  const dotnet::TInitializeParameters parameters{sizeof parameters, directory_.c_str(),
                                                 directory_.c_str()};
  void* context = nullptr;
  // A positive result tells that the process already has a runtime, which serves as well.
  Require(initialize(config_path.c_str(), &parameters, &context) >= 0 && context);
  const ScopeExit close_context([&] { close(context); });

  void* delegate = nullptr;
  Require(get_delegate(context, dotnet::kLoadAssemblyAndGetFunctionPointer, &delegate) >= 0 &&
          delegate);
  runtime_delegate_ = reinterpret_cast<dotnet::TLoadAssemblyAndGetFunctionPointer*>(delegate);
  mode_ = THostMode::kHostFxr;
}

void TEngineHost::StartCoreClrHost() {
  Open(kCoreClrLibrary);
  auto* initialize = Export<dotnet::TCoreClrInitialize>("coreclr_initialize");
  const std::string trusted = ListTrustedAssemblies(directory_);
  const char* key = "TRUSTED_PLATFORM_ASSEMBLIES";
  const char* value = trusted.c_str();
  Require(initialize(directory_.c_str(), "TazmirHost", 1, &key, &value, &runtime_, &domain_id_) >=
          0);
  mode_ = THostMode::kCoreClr;
}

void TEngineHost::LoadNativeEngine() {
  library_ = TSharedLibrary::Load(directory_ + names_.FileName());
  if (!library_) throw EInitializationError(Format(SAdoNetEngineNotFound, names_.FileName()));
}

void* TEngineHost::GetManagedFunction(std::string_view group, const char* method) const {
  TAZMIR_CHECK(mode_ == THostMode::kHostFxr);
  const std::string path = directory_ + names_.FileName();
  const std::string type = names_.GroupType(group);
  const std::string type_name = Format("%s, %s", type, names_.Assembly());
  const std::string delegate_name = Format("%s+%sDelegate, %s", type, method, names_.Assembly());
  void* function = nullptr;
  const int32_t status = runtime_delegate_(path.c_str(), type_name.c_str(), method,
                                           delegate_name.c_str(), nullptr, &function);
  Require(status >= 0 && function);
  return function;
}

EngineCreateIFactory* TEngineHost::GetCreateIFactory() const {
  constexpr char kName[] = "CreateIFactory";
  if (mode_ == THostMode::kNative) return Export<EngineCreateIFactory>(kName);

  auto* create_delegate = Export<dotnet::TCoreClrCreateDelegate>("coreclr_create_delegate");
  const std::string assembly = names_.Assembly() + ", Version=1.0.0.0";
  void* function = nullptr;
  const int32_t status = create_delegate(runtime_, domain_id_, assembly.c_str(),
                                         names_.FactoryWrapperType().c_str(), kName, &function);
  Require(status >= 0 && function);
  return reinterpret_cast<EngineCreateIFactory*>(function);
}

void TEngineHost::Open(const std::string& file_name) {
  library_ = TSharedLibrary::Load(directory_ + file_name);
  Require(library_.has_value());
}

template <class Function>
Function* TEngineHost::Export(const char* name) const {
  auto* function = library_->Find<Function>(name);
  Require(function != nullptr);
  return function;
}

void TEngineHost::Require(bool succeeded) const {
  if (!succeeded) throw EInitializationError(Format(SAdoNetEngineNotLoaded, names_.FileName()));
}

}  // namespace tazmir
