// What the module is called, and what it says of itself.
#pragma once

#include <string>
#include <string_view>

namespace tazmir {

struct TPythonModuleInfo {
  const char* ModuleName;
  std::string_view ProductName;
  std::string_view ShortName;
  std::string_view Version;

  // The name by which the interpreter knows a class of the module.
  [[nodiscard]] std::string Qualify(std::string_view name) const;

  [[nodiscard]] std::string GetProductPath() const;
  [[nodiscard]] std::string GetProductTitle() const;
  [[nodiscard]] std::string GetFullProductName() const;
  [[nodiscard]] std::string GetHomepage() const;

  // The module's docstring.
  [[nodiscard]] std::string GetModuleDescription() const;
};

extern const TPythonModuleInfo kDynamicsModuleInfo;

}  // namespace tazmir
