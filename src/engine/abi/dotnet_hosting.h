// The few functions by which the .NET runtime is hosted. Texts are UTF-8, and a negative result is
// a failure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tazmir::dotnet {

// The host resolver library.

struct TInitializeParameters {
  size_t size;
  const char* host_path;
  const char* dotnet_root;
};

using TInitializeForRuntimeConfig = int32_t(const char* config_path,
                                            const TInitializeParameters* parameters,
                                            void** context);
using TGetRuntimeDelegate = int32_t(void* context, int32_t kind, void** delegate);
using TCloseContext = int32_t(void* context);

// The runtime delegate that makes a static method into a native function, and its kind.
using TLoadAssemblyAndGetFunctionPointer = int32_t(const char* assembly_path, const char* type,
                                                   const char* method, const char* delegate_type,
                                                   void* reserved, void** function);
inline constexpr int32_t kLoadAssemblyAndGetFunctionPointer = 5;

// The runtime library.

using TCoreClrInitialize = int32_t(const char* exe_path, const char* domain_name,
                                   int32_t property_count, const char** keys, const char** values,
                                   void** host, uint32_t* domain_id);
using TCoreClrCreateDelegate = int32_t(void* host, uint32_t domain_id, const char* assembly,
                                       const char* type, const char* method, void** function);
using TCoreClrShutdown = int32_t(void* host, uint32_t domain_id);

}  // namespace tazmir::dotnet
