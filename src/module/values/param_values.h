#pragma once

#include "datatypemap/converter_manager.h"
#include "module/py/python.h"
#include "module/values/kinds.h"
#include "runtime/variant.h"

namespace tazmir {

// A value on its way into a parameter. Its owner keeps it alive.
struct TPythonValueInfo {
  [[nodiscard]] static TPythonValueInfo Of(PyObject* value);

  PyObject* Value = nullptr;
  TPythonType ValueType = ptUnknown;
  size_t Size = 0;  // Of a str in UTF-8, of bytes or of a binary.
};

// The value as a parameter of that type holds it, converted if its own type is another. It shares
// nothing with the Python object. Unless it fails, it runs no Python code.
[[nodiscard]] Variant ValueToVariant(const TPythonValueInfo& value, TDataType param_type,
                                     const TConverterManager& converters);

}  // namespace tazmir
