#include "module/py/errors.h"

#include <array>
#include <optional>

#include "foundation/errors.h"
#include "module/info/docstrings.h"
#include "module/info/module_info.h"
#include "module/py/convert.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

struct TDefinition {
  const char* name;
  std::optional<TErrorClass> base;  // Without one, the interpreter's Exception.
  const char* doc;
};

// In the order of TErrorClass.
constexpr TDefinition kDefinitions[] = {
    {"Warning", std::nullopt, doc::kWarning},
    {"Error", std::nullopt, doc::kError},
    {"InterfaceError", kError, doc::kInterfaceError},
    {"DatabaseError", kError, doc::kDatabaseError},
    {"DataError", kDatabaseError, doc::kDataError},
    {"OperationalError", kDatabaseError, doc::kOperationalError},
    {"IntegrityError", kDatabaseError, doc::kIntegrityError},
    {"InternalError", kDatabaseError, doc::kInternalError},
    {"ProgrammingError", kDatabaseError, doc::kProgrammingError},
    {"NotSupportedError", kDatabaseError, doc::kNotSupportedError},
};

constinit std::array<TPythonErrorType::TEntry, std::size(kDefinitions)> entries{};

// An error that knows its class in the interpreter.
class EPythonError : public Throwable<EPythonError> {
 public:
  EPythonError(PyObject* python_class, std::string message)
      : Throwable(std::move(message)), PythonClass(python_class) {}

  PyObject* PythonClass;  // One that lives as long as the interpreter.
};

void SetError(PyObject* python_class, std::string_view message,
              std::optional<int32_t> error_code = std::nullopt) {
  const PyRef error = PyRef::Adopt(
      PyObject_CallFunctionObjArgs(python_class, MessageToPython(message).get(), nullptr));
  if (error_code) {
    const PyRef text = ToPython(std::to_string(*error_code));
    CheckStatus(PyObject_SetAttrString(error.get(), "error_code", text.get()));
  }
  PyErr_SetObject(python_class, error.get());
}

void Translate(PyObject* fallback) {
  try {
    throw;
  } catch (const EPythonError& error) {
    SetError(error.PythonClass, error.Message());
  } catch (const ECRError& error) {
    SetError(fallback, error.Message(), error.ErrorCode());
  } catch (const Exception& error) {
    SetError(fallback, error.Message());
  } catch (const std::exception& error) {
    SetError(fallback, error.what());
  }
}

}  // namespace

void TPythonErrorType::Ready() {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Class) continue;
    const auto& [name, base, doc] = kDefinitions[i];
    PyRef made = PyRef::Adopt(
        PyErr_NewExceptionWithDoc(kDynamicsModuleInfo.Qualify(name).c_str(), doc,
                                  base ? GetException(*base) : PyExc_Exception, nullptr));
    entries[i] = {name, made.Detach()};
  }
}

std::span<const TPythonErrorType::TEntry> TPythonErrorType::Exceptions() { return entries; }

PyObject* TPythonErrorType::GetException(TErrorClass error_class) {
  return entries[ToUnderlying(error_class)].Class;
}

void RaiseError(TErrorClass error_class, std::string message) {
  RaiseClassError(TPythonErrorType::GetException(error_class), std::move(message));
}

void RaiseClassError(PyObject* python_class, std::string message) {
  throw EPythonError(python_class, std::move(message));
}

void SetErrorFromException(PyObject* fallback) noexcept {
  if (PyErr_Occurred()) return;
  try {
    Translate(fallback);
  } catch (...) {
    // Either the interpreter has said why it could not make the error, or this is none of ours.
    if (!PyErr_Occurred()) PyErr_SetString(fallback, "Unknown error");
  }
}

}  // namespace tazmir
