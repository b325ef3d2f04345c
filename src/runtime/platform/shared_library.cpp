#include "runtime/platform/shared_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace tazmir {
namespace {

// The absolute path of the file that the kernel has mapped at `address`; empty when it cannot tell.
std::string MappedFileAt(const void* address) {
  const auto place = reinterpret_cast<uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    // "start-end permissions offset device inode path"
    uintptr_t start = 0;
    uintptr_t end = 0;
    const char* const last = line.data() + line.size();
    const char* const dash = std::from_chars(line.data(), last, start, 16).ptr;
    if (dash != last) std::from_chars(dash + 1, last, end, 16);
    if (place >= start && place < end) return line.substr(std::min(line.find('/'), line.size()));
  }
  return {};
}

}  // namespace

std::optional<TSharedLibrary> TSharedLibrary::Load(const std::string& path, std::string* error) {
  if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return TSharedLibrary(handle);
  const char* reason = ::dlerror();
  if (error && reason) *error = reason;
  return std::nullopt;
}

void TSharedLibrary::TUnload::operator()(void* handle) const { ::dlclose(handle); }

void* TSharedLibrary::FindSymbol(const char* name) const { return ::dlsym(handle_.get(), name); }

std::string GetModuleFileName() {
  const auto* const own_code = reinterpret_cast<const void*>(&GetModuleFileName);
  Dl_info info{};
  if (!::dladdr(own_code, &info) || !info.dli_fname) return {};

  // A relative name meant the working folder at the time of loading, which may since have changed.
  if (info.dli_fname[0] != '/') return MappedFileAt(own_code);
  std::error_code failed;
  return std::filesystem::canonical(info.dli_fname, failed);
}

std::string GetModuleFolder() {
  const std::string file_name = GetModuleFileName();
  return file_name.substr(0, file_name.rfind('/') + 1);
}

}  // namespace tazmir
