#pragma once

#include "datatypemap/map_rules.h"
#include "module/py/python.h"

namespace tazmir {

// What takes type casts: a connection or a cursor. A change applies from the next statement on.
class TPythonDbObject {
 public:
  TPythonDbObject() = default;
  TPythonDbObject(const TPythonDbObject&) = delete;
  TPythonDbObject& operator=(const TPythonDbObject&) = delete;
  virtual ~TPythonDbObject() = default;

  // The rule names a column or a database type.
  virtual void AddTypeCast(TMapRule rule, TDataType field_type) = 0;
  virtual void ClearTypeCast() = 0;
};

// The body of `addtypecast`. The rules that come before a bad one stay. It runs no Python code
// unless it fails.
void DoAddTypeCast(TPythonDbObject& object, PyObject* args);

}  // namespace tazmir
