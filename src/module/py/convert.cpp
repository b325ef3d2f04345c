#include "module/py/convert.h"

#include "module/py/errors.h"

namespace tazmir {

PyRef MessageToPython(std::string_view text) {
  return PyRef::Adopt(PyUnicode_DecodeUTF8(text.data(), std::ssize(text), "replace"));
}

std::string_view PyObjectToString(PyObject* object) {
  if (PyBytes_Check(object)) {
    return {PyBytes_AS_STRING(object), static_cast<size_t>(PyBytes_GET_SIZE(object))};
  }
  if (!PyUnicode_Check(object)) return {};
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(object, &size);
  if (!text) throw EPythonPending();
  return {text, static_cast<size_t>(size)};
}

void RaiseIntegerOverflow() { RaiseClassError(PyExc_OverflowError, "int too big to convert"); }

void RaiseInvalidParamType() { RaiseError(kProgrammingError, "invalid param type"); }

}  // namespace tazmir
