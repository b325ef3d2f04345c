// Stands in for the .NET runtime library. It checks every name that it is given.
#include <atomic>
#include <memory>

#include "engine/abi/engine_abi.h"
#include "standin/hosts/common.h"

namespace tazmir::standin {
namespace {

// Given out by coreclr_initialize; the later calls must bring it back.
constexpr uint32_t kDomainId = 1;

// What a host handle points to.
struct TRuntime {
  std::string engine_path;  // Empty when the engine is not among the trusted assemblies.
};

std::atomic<int32_t> running = 0;

std::string FindTrustedEngine(std::string_view list) {
  // Only a path with a semicolon after it is looked at: in a.dll;b.dll the second is passed over.
  for (size_t end; (end = list.find(';')) != list.npos; list.remove_prefix(end + 1)) {
    const std::string_view path = list.substr(0, end);
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so a bare file name is compared
    // whole.
    if (path.substr(path.rfind('/') + 1) == kAssemblyFile) return std::string(path);
  }
  return {};
}

}  // namespace

STANDIN_EXPORT int32_t coreclr_initialize(const char* exe_path, const char* domain_name,
                                          int32_t property_count, const char** keys,
                                          const char** values, void** host,
                                          uint32_t* domain_id) noexcept {
  using namespace std::string_view_literals;
  // The count is tested before keys[0] is read. A refusal leaves the host and the domain id
  // unwritten.
  if (!exe_path || domain_name != "TazmirHost"sv || property_count != 1 ||
      keys[0] != "TRUSTED_PLATFORM_ASSEMBLIES"sv) {
    return kInvalidArgument;
  }
  *host = std::make_unique<TRuntime>(TRuntime{FindTrustedEngine(values[0])}).release();
  *domain_id = kDomainId;
  // Counted even when no engine was found: that shows only later, as kFileNotFound from
  // coreclr_create_delegate.
  ++running;
  return 0;
}

STANDIN_EXPORT int32_t coreclr_create_delegate(void* host, uint32_t domain_id, const char* assembly,
                                               const char* type, const char* method,
                                               void** function) noexcept {
  // The checks go from the outside in, handle, assembly, type and then method, so the result tells
  // which name was the first to be wrong.
  if (!host || domain_id != kDomainId) return kInvalidArgument;
  const std::string& path = static_cast<TRuntime*>(host)->engine_path;
  const std::string name(kAssembly);
  // The version is part of the name, and the whole text must match exactly.
  if (path.empty() || assembly != name + ", Version=1.0.0.0") return kFileNotFound;
  if (type != name + ".DynamicsFactoryWrapper") return kTypeNotFound;
  *function = reinterpret_cast<void*>(FindEngineExport<EngineCreateIFactory>(path, method));
  // The method's name is looked up as an export of the engine. A library that cannot be loaded
  // also leaves null, and so gives this same result.
  return *function ? 0 : kMethodNotFound;
}

STANDIN_EXPORT int32_t coreclr_shutdown(void* host, uint32_t domain_id) noexcept {
  if (!host || domain_id != kDomainId) return kInvalidArgument;
  // Takes back the ownership that coreclr_initialize released into the handle, and frees the
  // runtime on return. The handle must not be used again.
  const std::unique_ptr<TRuntime> stopped(static_cast<TRuntime*>(host));
  --running;
  return 0;
}

// For tests: the runtimes that were started and not shut down.
STANDIN_EXPORT int32_t standin_running_runtimes() noexcept { return running; }

}  // namespace tazmir::standin
