#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tazmir {

#ifdef __APPLE__
inline constexpr std::string_view kSharedLibrarySuffix = "dylib";
#else
inline constexpr std::string_view kSharedLibrarySuffix = "so";
#endif

// A loaded shared library. Its functions are valid for as long as this object lives.
class TSharedLibrary {
 public:
  // Nothing on failure; `error`, when given, then receives the loader's reason.
  [[nodiscard]] static std::optional<TSharedLibrary> Load(const std::string& path,
                                                          std::string* error = nullptr);

  // Null when the library does not export the name.
  template <class Function>
  [[nodiscard]] Function* Find(const char* name) const {
    return reinterpret_cast<Function*>(FindSymbol(name));
  }

  // Leaves the library loaded until the process ends. This object is of no use afterwards.
  void KeepLoaded() { (void)handle_.release(); }

 private:
  struct TUnload {
    void operator()(void* handle) const;
  };

  explicit TSharedLibrary(void* handle) : handle_(handle) {}
  void* FindSymbol(const char* name) const;

  std::unique_ptr<void, TUnload> handle_;
};

// The absolute path, with links resolved, of the library or program that holds this code, and its
// folder with a trailing "/". Empty when the system cannot tell.
[[nodiscard]] std::string GetModuleFileName();
[[nodiscard]] std::string GetModuleFolder();

}  // namespace tazmir
