#include "runtime/platform/shared_library.h"

#include <dlfcn.h>

#include <filesystem>

namespace tazmir {

std::optional<TSharedLibrary> TSharedLibrary::Load(const std::string& path, std::string* error) {
  if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return TSharedLibrary(handle);
  const char* reason = ::dlerror();
  if (error && reason) *error = reason;
  return std::nullopt;
}

void TSharedLibrary::TUnload::operator()(void* handle) const { ::dlclose(handle); }

void* TSharedLibrary::FindSymbol(const char* name) const { return ::dlsym(handle_.get(), name); }

std::string GetModuleFileName() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&GetModuleFileName), &info) || !info.dli_fname) return {};
  std::error_code failed;
  return std::filesystem::canonical(info.dli_fname, failed);
}

std::string GetModuleFolder() {
  const std::string file_name = GetModuleFileName();
  return file_name.substr(0, file_name.rfind('/') + 1);
}

}  // namespace tazmir
