// Where the interpreter enters the library, and where it takes its leave.
#include "module/dynamics_layer.h"
#include "module/py/errors.h"
#include "runtime/utility.h"
#include "security/http/http_services.h"

namespace tazmir {
namespace {

TPythonModuleType& ModuleType() {
  static Immortal<TPythonDynamicsModuleType> type;
  return *type;
}

// Connections can outlive the module object, so the engine runs until the interpreter has ended.
void ModuleFree() noexcept {
  try {
    ModuleType().Module().Finalize();
  } catch (...) {
    // The process is ending, and nobody is left to be told.
  }
}

PyObject* InitDynamicsModule() noexcept {
  try {
    InstallHttpServices();  // Certificate checks download CRLs, and tunnels need their client.
    PyRef module = ModuleType().Import();
    Py_AtExit(ModuleFree);  // If there is no room for it, the operating system tidies up.
    return module.Detach();
  } catch (...) {
    SetErrorFromException(PyExc_ImportError);
    return nullptr;
  }
}

}  // namespace
}  // namespace tazmir

// Before 3.9, PyMODINIT_FUNC does not make a symbol visible.
extern "C" [[gnu::visibility("default")]] PyObject* PyInit_dynamics365() {
  return tazmir::InitDynamicsModule();
}
