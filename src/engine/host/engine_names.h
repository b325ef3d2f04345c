#pragma once

#include <string>
#include <string_view>

namespace tazmir {

// Where an engine lies and what its managed types are called. All of it follows from the engine's
// file name; the examples are those of "Tazmir.Python.DynamicsEngine.dll".
class TEngineNames {
 public:
  // An empty sub-folder stands for the provider's name, "Dynamics".
  TEngineNames(std::string file_name, std::string sub_folder);

  [[nodiscard]] const std::string& FileName() const { return file_name_; }

  // The module's folder, the sub-folder and "x86_64/".
  [[nodiscard]] std::string Directory() const;

  // "Tazmir.Python.DynamicsEngine"
  [[nodiscard]] std::string Assembly() const;
  [[nodiscard]] std::string RuntimeConfigFile() const;

  // The class of an entry group: "Tazmir.AdoNetWrapper.BaseApi", or, for ProviderApi,
  // "Tazmir.Python.DynamicsEngine.DynamicsApi".
  [[nodiscard]] std::string GroupType(std::string_view group) const;

  // "Tazmir.Python.DynamicsEngine.DynamicsFactoryWrapper"
  [[nodiscard]] std::string FactoryWrapperType() const;

 private:
  std::string file_name_;
  std::string sub_folder_;
};

}  // namespace tazmir
