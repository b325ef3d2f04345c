// The kinds into which the module sorts Python values, and the data types that go with them.
// Sorting a value runs no Python code.
#pragma once

#include "module/py/python.h"
#include "values/data_type.h"

namespace tazmir {

enum class TPythonType {
  ptUnknown,
  ptNone,
  ptType,
  ptLong,
  ptFloat,
  ptUnicode,
  ptBytes,
  ptBinary,
  ptDate,
  ptTime,
  ptDateTime,
  ptBool,
  ptTuple,
  ptList,
  ptDict,
  ptArray,
  ptDbType,
  ptDescription,
  ptCallable,
  ptIterator,
  ptSpecific,
  ptNaN,
  ptInfinity,
  ptNegInfinity,
};
using enum TPythonType;

[[nodiscard]] TPythonType PythonTypeOf(PyObject* value);

// The kind of the instances of `type`, which must be a class.
[[nodiscard]] TPythonType TypeOfPythonType(PyObject* type);

// dtUnknown for a kind that no field can hold. `length` is in bytes.
[[nodiscard]] TDataType PythonTypeToDataType(TPythonType kind, size_t length = 0);

[[nodiscard]] TPythonType DataTypeToPythonType(TDataType type);

[[noreturn]] void RaiseUnsupportedValueType();

}  // namespace tazmir
