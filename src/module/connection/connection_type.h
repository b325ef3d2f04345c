#pragma once

#include "module/connection/connection.h"
#include "module/py/object_type.h"

namespace tazmir {

// `connection`. An instance has its TPythonConnection from __init__ until it is closed.
class TPythonConnectionType final : public TPythonObjectType {
 public:
  // The exception classes must exist, since instances publish them.
  TPythonConnectionType();

  // Both are set before there is an instance.
  TClassOf<TPythonConnection> ObjectClass = nullptr;
  TPythonObjectType* CursorType = nullptr;
};

// Raises InterfaceError unless the instance is open. Any Python code can close it, so the result is
// of no use after a call into the interpreter.
[[nodiscard]] TPythonConnection& OpenConnectionOf(PyObject* connection);

}  // namespace tazmir
