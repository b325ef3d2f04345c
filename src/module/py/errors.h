// The exception classes of the DB-API, and the way from a C++ exception to one of them.
#pragma once

#include <span>
#include <string>

#include "module/py/python.h"

namespace tazmir {

// Each comes after its base.
enum class TErrorClass {
  kWarning,
  kError,
  kInterfaceError,
  kDatabaseError,
  kDataError,
  kOperationalError,
  kIntegrityError,
  kInternalError,
  kProgrammingError,
  kNotSupportedError,
};
using enum TErrorClass;

// Holds the classes, which are made once and never released.
class TPythonErrorType {
 public:
  struct TEntry {
    const char* Name;
    PyObject* Class;
  };

  // Makes the classes that do not exist yet.
  static void Ready();

  [[nodiscard]] static std::span<const TEntry> Exceptions();
  [[nodiscard]] static PyObject* GetException(TErrorClass error_class);
};

// Throw what the slot's guard turns into an error of that class. Until then the interpreter is not
// involved, so unwinding runs no Python code.
[[noreturn]] void RaiseError(TErrorClass error_class, std::string message);
[[noreturn]] void RaiseClassError(PyObject* python_class, std::string message);

// For a catch block: makes the exception being handled the interpreter's error. One that names no
// class becomes a `fallback` with its message, and with `error_code` if it is an ECRError.
void SetErrorFromException(PyObject* fallback) noexcept;

}  // namespace tazmir
