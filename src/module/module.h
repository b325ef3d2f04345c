// The module as it is for any data source. See adonet_layer.h and dynamics_layer.h for the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataaccess/provider/provider.h"
#include "module/py/python.h"

namespace tazmir {

class TPythonConnection;
class TPythonCursor;

enum class TPythonDbType { pdString, pdBinary, pdNumber, pdDateTime, pdRowId, pdSpecific };

// Fills the interpreter's module object, and starts and stops what stands behind it.
class TPythonModule {
 public:
  virtual ~TPythonModule() = default;

  // A failure leaves nothing started, so the import can be tried again.
  [[nodiscard]] virtual PyRef CreateModuleObject(PyModuleDef& definition);

  // For when the interpreter is gone. It must not be called into.
  virtual void Finalize();

 protected:
  [[nodiscard]] virtual std::vector<uint16_t> GetTypeCodes(TPythonDbType) const { return {}; }

 private:
  void AddTypeObjects(PyObject* module) const;
};

// The definition of the module: its functions, and the classes that do its work. There is one, and
// since the interpreter keeps pointers into it, it is never destroyed.
class TPythonModuleType {
 public:
  // Readies the types, and makes the interpreter's module object.
  [[nodiscard]] PyRef Import();

  [[nodiscard]] TPythonModule& Module() const { return *module_; }

 protected:
  struct TClasses {
    TClassOf<TPythonModule> Module;
    TClassOf<TPythonConnection> Connection;
    TClassOf<TPythonCursor> Cursor;
  };

  explicit TPythonModuleType(const TClasses& classes);

  // For a descendant's constructor, which adds the functions of its layer: see Method().
  void AddMethod(const PyMethodDef& method);

 private:
  void ReadyTypeObjects() const;

  const TClasses classes_;
  const std::unique_ptr<TPythonModule> module_;
  const std::string doc_;
  std::vector<PyMethodDef> methods_{1};  // Ends with an empty one.
  PyModuleDef definition_ = {PyModuleDef_HEAD_INIT};
};

}  // namespace tazmir
