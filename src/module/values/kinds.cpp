#include "module/values/kinds.h"

#include "module/py/standard_classes.h"
#include "module/types/binary.h"
#include "module/types/db_types.h"
#include "module/types/description.h"
#include "module/types/marker_types.h"
#include "runtime/exception.h"

namespace tazmir {
namespace {

TPythonType KindOfClass(PyTypeObject* type) {
  // A class comes before its base.
  static const std::pair<PyTypeObject*, TPythonType> kKinds[] = {
      {&PyBool_Type, ptBool},
      {&PyLong_Type, ptLong},
      {&PyUnicode_Type, ptUnicode},
      {&PyFloat_Type, ptFloat},
      {&PyTuple_Type, ptTuple},
      {&PyList_Type, ptList},
      {&PyDict_Type, ptDict},
      {&PyBytes_Type, ptBytes},
      {&PyType_Type, ptType},
      {StandardClasses().DateTime, ptDateTime},
      {StandardClasses().Date, ptDate},
      {StandardClasses().Time, ptTime},
      {StandardClasses().Array, ptArray},
      {TypeObject<TPythonBinaryType>().Record(), ptBinary},
      {TypeObject<TPythonDbTypesType>().Record(), ptDbType},
      {TypeObject<TPythonDescriptionType>().Record(), ptDescription},
      {TypeObject<TPythonSpecificType>().Record(), ptSpecific},
      {TypeObject<TPythonNaNType>().Record(), ptNaN},
      {TypeObject<TPythonInfinityType>().Record(), ptInfinity},
      {TypeObject<TPythonNegInfinityType>().Record(), ptNegInfinity},
  };
  // Nearly every value is of one of these very classes, which is much quicker to find out.
  for (const auto& [known, kind] : kKinds) {
    if (type == known) return kind;
  }
  for (const auto& [known, kind] : kKinds) {
    if (PyType_IsSubtype(type, known)) return kind;
  }
  return ptUnknown;
}

}  // namespace

TPythonType PythonTypeOf(PyObject* value) {
  if (value == Py_None) return ptNone;
  if (const TPythonType kind = KindOfClass(Py_TYPE(value)); kind != ptUnknown) return kind;
  if (PyIter_Check(value)) return ptIterator;
  return PyCallable_Check(value) ? ptCallable : ptUnknown;
}

TPythonType TypeOfPythonType(PyObject* type) {
  return KindOfClass(reinterpret_cast<PyTypeObject*>(type));
}

TDataType PythonTypeToDataType(TPythonType kind, size_t length) {
  switch (kind) {
    case ptLong:
      return dtInt64;
    case ptFloat:
      return dtDouble;
    case ptUnicode:
      return length <= kMaxValueLen ? dtAnsiString : dtMemo;
    case ptBytes:
      return dtBytes;
    case ptBinary:
      return dtBlob;
    case ptDate:
      return dtDate;
    case ptTime:
      return dtTime;
    case ptDateTime:
      return dtSQLTimeStamp;
    case ptBool:
      return dtBoolean;
    default:
      return dtUnknown;
  }
}

TPythonType DataTypeToPythonType(TDataType type) {
  struct TRange {
    TDataType first;
    TDataType last;
    TPythonType kind;
  };
  static constexpr TRange kRanges[] = {
      {dtAnsiString, dtWideFixedChar, ptUnicode},
      {dtInt8, dtUInt64, ptLong},
      {dtSingle, dtFmtBCD, ptFloat},
      {dtDate, dtDate, ptDate},
      {dtTime, dtTime, ptTime},
      {dtDateTime, dtSQLTimeStampOffset, ptDateTime},
      {dtBoolean, dtBoolean, ptBool},
      {dtBytes, dtVarBytesRef, ptBytes},
      {dtBlob, dtBlob, ptBinary},
      {dtMemo, dtWideMemo, ptUnicode},
      {dtObject, dtReference, ptSpecific},
      {dtGuid, dtGuid, ptUnicode},
      {dtCursor, dtXml, ptSpecific},
      {dtPythonTime, dtPythonTimeStamp, ptTime},
  };
  for (const auto& [first, last, kind] : kRanges) {
    if (first <= type && type <= last) return kind;
  }
  return ptUnknown;
}

void RaiseUnsupportedValueType() { throw Exception("unsupported value type"); }

}  // namespace tazmir
