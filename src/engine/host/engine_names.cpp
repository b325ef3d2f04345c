#include "engine/host/engine_names.h"

#include <utility>

#include "runtime/platform/shared_library.h"

namespace tazmir {
namespace {

// `name` less the first occurrence of each of the two parts.
std::string Stem(std::string name, std::string_view prefix, std::string_view suffix) {
  for (std::string_view part : {prefix, suffix}) {
    if (const size_t at = name.find(part); at != std::string::npos) name.erase(at, part.size());
  }
  return name;
}

}  // namespace

TEngineNames::TEngineNames(std::string file_name, std::string sub_folder)
    : file_name_(std::move(file_name)), sub_folder_(std::move(sub_folder)) {
  if (sub_folder_.empty()) sub_folder_ = Stem(file_name_, "Tazmir.Python.", "Engine.dll");
}

std::string TEngineNames::Directory() const {
  return GetModuleFolder() + sub_folder_ + (sub_folder_.empty() ? "x86_64/" : "/x86_64/");
}

std::string TEngineNames::Assembly() const { return file_name_.substr(0, file_name_.rfind('.')); }

std::string TEngineNames::RuntimeConfigFile() const { return Assembly() + ".runtimeconfig.json"; }

std::string TEngineNames::GroupType(std::string_view group) const {
  if (group != "ProviderApi") return "Tazmir.AdoNetWrapper." + std::string(group);
  return Assembly() + "." + Stem(Assembly(), "Tazmir.Python.", "Engine") + "Api";
}

std::string TEngineNames::FactoryWrapperType() const {
  return Assembly() + Stem(Assembly(), "Tazmir.Python", "Engine") + "FactoryWrapper";
}

}  // namespace tazmir
