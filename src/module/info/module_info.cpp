/*
 * Keeps the module's names in one constant and derives its titles, path, homepage and docstring
 * from them. A change of ProductName thus reaches the title, the full name and the docstring,
 * while ShortName shapes the path and the homepage.
 */
#include "module/info/module_info.h"

#include "module/info/docstrings.h"
#include "runtime/format.h"

namespace tazmir {

// As constinit it is filled at compile time, so code that runs during static initialisation can
// already read it.
constinit const TPythonModuleInfo kDynamicsModuleInfo{.ModuleName = "dynamics365",
                                                      .ProductName = "Dynamics 365",
                                                      .ShortName = "dynamics",
                                                      .Version = TAZMIR_VERSION};

std::string TPythonModuleInfo::Qualify(std::string_view name) const {
  return Format("%s.%s", ModuleName, name);
}

std::string TPythonModuleInfo::GetProductPath() const { return Format("python/%s", ShortName); }

std::string TPythonModuleInfo::GetProductTitle() const {
  return Format("Nerrivox for %s", ProductName);
}

std::string TPythonModuleInfo::GetFullProductName() const { return "Tazmir " + GetProductTitle(); }

std::string TPythonModuleInfo::GetHomepage() const { return TAZMIR_HOMEPAGE + GetProductPath(); }

std::string TPythonModuleInfo::GetModuleDescription() const {
  // The separators are CR LF to match kModule, whose line breaks the _doc suffix has converted.
  return Format("%s\r\n\r\n%s\r\n\r\nVersion: %s\r\n\r\nHomepage:\r\n    %s", GetFullProductName(),
                doc::kModule, Version, GetHomepage());
}

}  // namespace tazmir
